#pragma once
// The Debug Adapter Protocol server of `hollin run --debug-port N`: a client (an editor) attaches over
// DapTransport and drives the script debugger (binding/script_debugger.h) with the protocol's requests:
// initialize, attach (or launch, which attaches as well), setBreakpoints, setExceptionBreakpoints
// ("all", "uncaught"), configurationDone, threads, stackTrace, scopes, variables, evaluate, source,
// continue, next, stepIn, stepOut, pause and disconnect. Scripts are one thread, "scripts".
//
// Sources: a frame's script is shown from the client's own file where one is known (under a source
// root: the player's loose script folders and the attach request's "sourceRoots", or a file the
// client set breakpoints in), else by a source reference whose text the player serves from its script
// loader, bundled scripts included.
//
// Requests are served at the start of every frame, inside long scripts when one arrives, and at every
// stop, where the game is held until the client resumes. A client that goes (or disconnects) takes its
// breakpoints with it and the game goes on.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "binding/script_debugger.h"

namespace hollin::app {

class DebugSession final : public binding::DebugFrontEnd {
  public:
    /// Listens on 127.0.0.1:port (0: a free one). `loose_roots`: the folders the player reads loose
    /// scripts from, whose files are the client's own. Throws std::runtime_error when it cannot listen.
    DebugSession(std::uint16_t port, std::vector<std::string> loose_roots);
    ~DebugSession() override;
    DebugSession(const DebugSession&) = delete;
    DebugSession& operator=(const DebugSession&) = delete;

    std::uint16_t Port() const;
    /// Blocks until a client has attached and ended its configuration (configurationDone).
    void WaitForClient();
    /// The run is over: the client hears that the game exited with this code.
    void RunEnded(int exit_code);

    void Stopped(binding::ScriptDebugger& debugger, const binding::StopInfo& stop) override;
    void Logpoint(std::string_view text, std::string_view chunk, int line) override;
    void Poll(binding::ScriptDebugger& debugger) override;

    class Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace hollin::app
