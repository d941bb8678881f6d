#pragma once
// Command-line arguments of the form TEXT@FRAME: something to happen at the start of a frame of a run
// (a purchase result to deliver, a failure to provoke). The frame follows the last '@', so the text may
// hold '@' itself, or be empty.

#include <cstdint>
#include <optional>
#include <string_view>

namespace hollin::engine {

struct FrameArgument {
    std::string_view text;  // a view into the argument
    std::int64_t frame = 0;
};

/// The text and a frame from 1 up; empty when there is no '@' or what follows the last is not such a
/// number (digits only).
std::optional<FrameArgument> ParseFrameArgument(std::string_view argument);

}  // namespace hollin::engine
