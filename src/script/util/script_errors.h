#pragma once
// Script errors that no host caller can receive: a failing per-frame handler or coroutine, a failing
// callback that the engine called, a failing Network.OnSocket, and a failure to start the scripts.
// Each is written once to the engine log at error level, with its traceback, counted as a run failure
// (engine/base/run_failures.h), shown to an attached debugger (binding/script_debugger.h) and handed to
// the process's handler (the player's records it with the crash reporter, and ends the run with
// --strict). The code that called the script goes on as its place says. Main thread only.

#include <functional>

namespace hollin::binding {
class ScriptError;
}

namespace hollin::script {

class ScriptErrors {
  public:
    using Handler = std::function<void(const binding::ScriptError& error)>;

    static void Report(const binding::ScriptError& error);
    /// Replaces the handler; an empty one leaves only the log line.
    static void SetHandler(Handler handler);
};

}  // namespace hollin::script
