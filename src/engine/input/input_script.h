#pragma once
// Input replay files: JSON lines, one event a line, fed into Input at the start of the frame each
// names, so a run can be clicked through without a person.
//
//   {"frame": 12, "event": "down", "x": 640, "y": 360}
//   {"frame": 14, "event": "up", "x": 640, "y": 360, "pointer": 1}
//   {"frame": 20, "event": "scroll", "dy": -1}
//   {"frame": 30, "event": "key_down", "key": "return"}
//   {"frame": 31, "event": "text", "text": "名字"}
//
// "event" is "down", "up", "move" (these need "x" and "y", and take "pointer" 0..9, default 0, and
// for pointer 0 "button" 0..2), "scroll" ("dy", optional "dx", optional "x" and "y"), "key_down" /
// "key_up" ("key", a key name of Input::IsKeyName) or "text" ("text"). Frames count from 1; x and y are
// screen pixels from the bottom-left corner; text is UTF-8 (the JSON reader refuses anything else).
// Blank lines are skipped. Events of one frame keep their
// order in the file; lines need not be in frame order.
//
// The bytes come from outside: the file size, the line length and the number of events are bounded
// before anything is parsed, and every line is checked whole (unknown keys included) so that a bad
// file is refused, naming the line, before the run starts.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace hollin::engine {

class InputScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct InputScriptLimits {
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr size_t kMaxLineBytes = 4096;
    static constexpr size_t kMaxEvents = 1'000'000;
    static constexpr size_t kMaxTextBytes = 1024;
    static constexpr int64_t kMaxFrame = int64_t{1} << 40;
    /// |x|, |y|, |dx|, |dy| at most this.
    static constexpr double kMaxCoordinate = 1e6;
};

/// Parses a whole file's text. Throws InputScriptError "line N: why" for the first bad line, or for
/// text over the limits. The result is in frame order, stable within a frame.
std::vector<ScriptedInput> ParseInputScript(std::string_view text);
/// Reads and parses a file; the message names the file. Checks the size before reading.
std::vector<ScriptedInput> LoadInputScript(const std::filesystem::path& path);
/// One line of the format (without its line feed) that ParseInputScript reads back as the same event
/// in the same frame: what a window records of the input it received. A pointer event's position is
/// written only when it is finite. Throws InputScriptError for what the format cannot hold (a frame,
/// coordinate or text past the limits).
std::string FormatInputLine(const ScriptedInput& input);

}  // namespace hollin::engine
