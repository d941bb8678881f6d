/*
 * Builds one JSON object per request and appends it to the log file as a line.
 */
#include "platform/request_log.h"

#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "platform/json_lines.h"

namespace hollin::platform {

RequestLog::RequestLog(const std::filesystem::path& folder, std::string_view file_name)
    : file_(folder / file_name) {}

bool RequestLog::Record(std::string_view op, const nlohmann::json& fields) const {
    nlohmann::json record = {{"op", op}};
    for (const auto& [key, value] : fields.items()) record[key] = value;
    // Set after the caller's fields, so a field named "platform" or "time" is overwritten, whereas
    // one named "op" replaces the operation.
    record["platform"] = engine::Application::PlatformName(engine::Application::platform());
    record["time"] = detail::UtcNow();
    return detail::AppendJsonLine(file_, record);
}

}  // namespace hollin::platform
