/*
 * Appends analytics records as JSON to one file in the given folder: a session_start from Start,
 * then named events, refused until a Start has succeeded.
 */
#include "platform/analytics.h"

#include <utility>

#include "engine/base/log.h"
#include "platform/json_lines.h"

namespace hollin::platform {

Analytics::Analytics(std::filesystem::path folder) : file_(std::move(folder) / kFileName) {}

bool Analytics::Start(std::string_view app_id, std::string_view channel) {
    if (!detail::IsHexId(app_id, kAppIdLength, true)) {
        // The value itself is not echoed: whatever was put there by mistake stays out of the log.
        engine::Log::Warning(
            fmt::format("analytics: the application id is not {} upper-case hexadecimal characters ({} "
                        "characters given); the session is not started",
                        kAppIdLength, app_id.size()));
        return false;
    }
    const nlohmann::json record = {
        {"event", "session_start"}, {"app_id", app_id}, {"channel", channel}, {"time", detail::UtcNow()}};
    // The flag is set only after the append succeeds, so a failed first Start keeps OnEvent
    // refusing.
    if (!detail::AppendJsonLine(file_, record)) return false;
    started_ = true;
    return true;
}

bool Analytics::OnEvent(std::string_view name, const nlohmann::json& fields) {
    if (!started_) return false;
    // The caller's fields stay nested under their own key, so a "time" among them cannot replace
    // the record's timestamp.
    const nlohmann::json record = {{"event", name}, {"fields", fields}, {"time", detail::UtcNow()}};
    return detail::AppendJsonLine(file_, record);
}

}  // namespace hollin::platform
