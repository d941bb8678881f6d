#pragma once
// What the local service stand-ins share: the form checks of their application ids, the wall-clock
// stamp of their records and the append of one JSON line to a file.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace hollin::platform::detail {

/// Whether `text` is exactly `length` hexadecimal digits, all upper-case (A-F) or all lower-case (a-f)
/// as `upper` says; decimal digits are allowed in both.
bool IsHexId(std::string_view text, std::size_t length, bool upper);

/// The current UTC time as "YYYY-MM-DDTHH:MM:SSZ".
std::string UtcNow();

/// Appends `record` as one line to `file`, creating the file if needed. Text that is not valid UTF-8
/// is written with replacement characters rather than refused. Returns false, after a warning in the
/// engine log, when the file cannot be written.
bool AppendJsonLine(const std::filesystem::path& file, const nlohmann::json& record);

}  // namespace hollin::platform::detail
