#pragma once
// The one C++ exception type that script errors become on the host side.

#include <stdexcept>
#include <string>
#include <string_view>

namespace hollin::binding {

/// A Lua error that crossed into C++: the error message and, when known, the Lua stack traceback
/// ("stack traceback:\n\t..."). what() gives both, the message first.
class ScriptError : public std::runtime_error {
  public:
    ScriptError(std::string message, std::string traceback);
    explicit ScriptError(std::string message) : ScriptError(std::move(message), {}) {}

    /// Splits a message-handler text "message\nstack traceback:..." into its two parts.
    static ScriptError FromHandlerText(std::string_view text);

    const std::string& message() const { return message_; }
    const std::string& traceback() const { return traceback_; }

  private:
    std::string message_;
    std::string traceback_;
};

/// The text that a host exception caught in a wrapper carries into the script error it becomes: its
/// what(), message and traceback. A ScriptError whose message already holds a traceback (an error
/// that has crossed the boundary before, in calls nested Lua → host → Lua) gives its message alone:
/// the innermost traceback, taken deepest, is kept, and each further crossing adds only its
/// position, so the text does not grow by a traceback per level.
std::string TextForScript(const std::exception& e);

/// Thrown by host code inside a wrapper to raise a script error with this text (any std::exception
/// does the same; this one says that the text is meant for the script).
class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace hollin::binding
