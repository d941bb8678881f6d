#include "script/util/script_errors.h"

#include "binding/script_debugger.h"
#include "binding/script_error.h"
#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/base/run_failures.h"

namespace hollin::script {

namespace {
ScriptErrors::Handler& CurrentHandler() {
    static engine::ProcessLocal<ScriptErrors::Handler> handler{engine::ProcessState::Stage::Host};
    return *handler;
}
}  // namespace

void ScriptErrors::Report(const binding::ScriptError& error) {
    // The one line the error is shown by: the engine log's error level, which always reaches
    // standard error (and the scripts' log listeners).
    engine::Log::Error(error.what());
    engine::RunFailures::Record(engine::RunFailures::Kind::Script, error.message());
    // An attached debugger stops on it first (unless it stopped where the error was raised).
    binding::ScriptDebugger::ErrorReported(error);
    // A copy: the handler may replace itself.
    if (Handler handler = CurrentHandler()) handler(error);
}

void ScriptErrors::SetHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

}  // namespace hollin::script
