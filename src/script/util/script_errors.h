#pragma once
// Script errors that no host caller can receive: a failing per-frame handler or coroutine, a failing
// callback that the engine called, and a failure to start the scripts. Each is written to the engine
// log at error level, shown to an attached debugger (binding/script_debugger.h), and handed to the
// process's handler (the player prints it and ends the run).
// Main thread only.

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
