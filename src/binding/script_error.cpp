#include "binding/script_error.h"

namespace hollin::binding {

namespace {
std::string Join(const std::string& message, const std::string& traceback) {
    return traceback.empty() ? message : message + "\n" + traceback;
}
constexpr std::string_view kTracebackHeader = "stack traceback:";
}  // namespace

ScriptError::ScriptError(std::string message, std::string traceback)
    : std::runtime_error(Join(message, traceback)),
      message_(std::move(message)),
      traceback_(std::move(traceback)) {}

ScriptError ScriptError::FromHandlerText(std::string_view text) {
    // The last header belongs to the outermost handler; an inner one (an error that crossed the
    // boundary twice) stays part of the message.
    const auto at = text.rfind(kTracebackHeader);
    if (at == std::string_view::npos) return ScriptError(std::string(text));
    std::string_view message = text.substr(0, at);
    if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
    return ScriptError(std::string(message), std::string(text.substr(at)));
}

std::string TextForScript(const std::exception& e) {
    if (const auto* script = dynamic_cast<const ScriptError*>(&e);
        script && script->message().find(kTracebackHeader) != std::string::npos)
        return script->message();
    return e.what();
}

}  // namespace hollin::binding
