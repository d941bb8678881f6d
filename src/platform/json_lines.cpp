/*
 * Small helpers for records kept as JSON lines: an id check, a UTC stamp and an append that opens
 * the file anew for each record.
 */
#include "platform/json_lines.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace hollin::platform::detail {

bool IsHexId(std::string_view text, std::size_t length, bool upper) {
    if (text.size() != length) return false;
    const char first = upper ? 'A' : 'a';
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        // The letter range follows the case asked for: with upper set, "3F" passes at length 2 and
        // "3f" fails on its 'f'.
        const bool letter = c >= first && c <= first + 5;
        if (!digit && !letter) return false;
    }
    return true;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return std::string(text, n);
}

bool AppendJsonLine(const std::filesystem::path& file, const nlohmann::json& record) {
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (out) out.write(line.data(), static_cast<std::streamsize>(line.size()));
    // Flushing brings a failed write to light before the stream is checked, not in the destructor,
    // where it would go unnoticed.
    if (out) out.flush();
    if (!out) {
        engine::Log::Warning(fmt::format("cannot append to {}", file.string()));
        return false;
    }
    return true;
}

}  // namespace hollin::platform::detail
