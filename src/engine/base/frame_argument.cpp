/*
 * Splits an argument at its last '@' and accepts it only when everything after that is one
 * positive decimal number.
 */
#include "engine/base/frame_argument.h"

#include <charconv>
#include <system_error>

namespace hollin::engine {

std::optional<FrameArgument> ParseFrameArgument(std::string_view argument) {
    const size_t at = argument.rfind('@');
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view digits = argument.substr(at + 1);
    std::int64_t frame = 0;
    // A number too big for 64 bits shows up in error; trailing characters, as in "x@12y", leave
    // end short of the last digit's end.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
    // from_chars takes a leading '-': a frame is digits only.
    if (digits.empty() || digits.front() == '-' || error != std::errc() ||
        end != digits.data() + digits.size() || frame < 1)
        return std::nullopt;
    return FrameArgument{argument.substr(0, at), frame};
}

}  // namespace hollin::engine
