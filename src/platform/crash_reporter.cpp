#include "platform/crash_reporter.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "platform/json_lines.h"

namespace hollin::platform {

CrashReporter::CrashReporter(std::filesystem::path folder) : file_(std::move(folder) / kFileName) {}

bool CrashReporter::Init(std::string_view app_id) {
    if (!detail::IsHexId(app_id, kAppIdLength, false)) {
        // The value itself is not echoed: whatever was put there by mistake stays out of the log.
        engine::Log::Warning(
            fmt::format("crash reporter: the application id is not {} lower-case hexadecimal characters "
                        "({} characters given); the reporter is not initialised",
                        kAppIdLength, app_id.size()));
        return false;
    }
    app_id_ = app_id;
    return true;
}

bool CrashReporter::Report(CrashKind kind, std::string_view message, std::string_view traceback) {
    if (!Active()) return false;
    const nlohmann::json record = {{"kind", kind == CrashKind::Script ? "script" : "host"},
                                   {"app_id", app_id_},
                                   {"message", message},
                                   {"traceback", traceback},
                                   {"time", detail::UtcNow()}};
    return detail::AppendJsonLine(file_, record);
}

}  // namespace hollin::platform
