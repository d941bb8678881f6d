/*
 * Appends script and host errors to a JSON-lines file and arms the fatal-signal handlers for that
 * same file. An accepted Init and a call of EnableHandler are both needed before anything is
 * recorded or installed. Each of them ends in InstallSignalsWhenActive, so whichever comes second
 * does the installing.
 */
#include "platform/crash_reporter.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "platform/fatal_signals.h"
#include "platform/json_lines.h"

namespace hollin::platform {

CrashReporter::CrashReporter(std::filesystem::path folder) : file_(std::move(folder) / kFileName) {}

CrashReporter::~CrashReporter() {
    // Passing this limits the removal to handlers this reporter installed; those of a later
    // reporter stay.
    FatalSignals::Uninstall(this);
}

void CrashReporter::EnableHandler() {
    handler_enabled_ = true;
    InstallSignalsWhenActive();
}

void CrashReporter::InstallSignalsWhenActive() {
    if (Active()) FatalSignals::Install(file_, app_id_, this);
}

bool CrashReporter::Init(std::string_view app_id) {
    if (!detail::IsHexId(app_id, kAppIdLength, false)) {
        // The value itself is not echoed: whatever was put there by mistake stays out of the log.
        engine::Log::Warning(
            fmt::format("crash reporter: the application id is not {} lower-case hexadecimal characters "
                        "({} characters given); the reporter is not initialised",
                        kAppIdLength, app_id.size()));
        return false;
    }
    // Must be set before the handlers are installed, since Active tests the id and Install puts it
    // into the signal report.
    app_id_ = app_id;
    InstallSignalsWhenActive();
    return true;
}

bool CrashReporter::Report(CrashKind kind, std::string_view message, std::string_view traceback) {
    return Report(kind, message, traceback, nullptr);
}

bool CrashReporter::Report(CrashKind kind, std::string_view message, std::string_view traceback,
                           const nlohmann::json& details) {
    if (!Active()) return false;
    nlohmann::json record = {{"kind", kind == CrashKind::Script ? "script" : "host"},
                             {"app_id", app_id_},
                             {"message", message},
                             {"traceback", traceback}};
    // A detail may replace a field set above, such as message, but not time, which is written
    // after the loop.
    if (details.is_object())
        for (const auto& [key, value] : details.items()) record[key] = value;
    record["time"] = detail::UtcNow();
    return detail::AppendJsonLine(file_, record);
}

}  // namespace hollin::platform
