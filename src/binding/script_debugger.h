#pragma once
// The script debugger: breakpoints by script and line (with conditions, hit counts and log messages),
// pause, steps in, over and out (across coroutines), stops on script errors, and, while a script is
// stopped, its stack, its scopes and variables, and expressions evaluated in one of its frames.
//
// It knows nothing of how a client talks to it. A front end (the player's Debug Adapter Protocol
// server) configures it and is called when a script stops; it serves its client from inside that call
// until the client resumes. While a script is stopped the game is held (engine/base/pause_clock.h): no
// frame runs and no game time passes, and neither the watchdog nor the wait for I/O counts the pause.
//
// It follows every script state that opens while it exists (state_observers.h). Detached, it sets no
// hook at all. Attached with no breakpoint and no step, it counts instructions only, to notice a pause
// and the client's requests inside long scripts. With breakpoints, call and return events decide per
// function whether its lines are watched (on PUC Lua; LuaJIT, whose hook is one for the whole VM,
// watches every line and answers those of functions without breakpoints at once), and LuaJIT's
// compiler is off while breakpoints or a step need every line.
//
// Scripts are named by their chunk names, the names the script loader reads them by ("Main.lua",
// "UI/Login/LoginPanel.lua"), loose files and bundled scripts alike; source_names.h says which client
// file a script is. Frames of the binding layer's own scripts ("hollin/base.lua") show, but steps do not
// stop in them.
//
// Errors: with "all", a stop at every script error where it is raised, those a script's own pcall,
// xpcall or coroutine.resume receives included; with "uncaught", only those no caller receives: errors
// that leave the scripts for the host (where they were raised, with their stack), errors of coroutines
// that the per-frame pump resumes (on the coroutine's stack), and errors the host reports (ErrorReported;
// the stack is then the traceback's). To see the errors a script's own pcall receives, pcall, xpcall and
// coroutine.resume are replaced in every state opened while a debugger exists; they behave as the
// originals (on LuaJIT a yield across pcall still works).
//
// Main thread only, except RequestPause and Poke.
// This header does not include Lua.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binding/state_observers.h"

namespace hollin::binding {

class ScriptError;
class ScriptDebugger;

struct SourceBreakpoint {
    int line = 0;
    std::string condition;      // a Lua expression; stops only where it is true
    std::string hit_condition;  // "N" or "== N" (the N-th hit), ">= N", "> N", "< N", "<= N", "% N"
    std::string log_message;    // a logpoint: this text, "{expression}" parts evaluated, instead of a stop
};

struct BreakpointState {
    int id = 0;
    bool verified = false;
    int line = 0;
    std::string message;  // why it is not verified
};

enum class StopReason { Breakpoint, Step, Pause, Exception };

struct StopInfo {
    StopReason reason = StopReason::Pause;
    std::string description;  // "breakpoint", "step", "paused", or the error's message
    std::string text;         // an error's full text (message and traceback)
    std::vector<int> breakpoint_ids;
};

struct DebugFrame {
    int id = 0;
    std::string name;   // "Story.Start", "main chunk", "[host] CreatePanel"
    std::string chunk;  // the script ("Story.lua"); empty for host frames
    int line = 0;       // 0 when unknown
    bool game_code = false;
};

struct DebugScope {
    std::string name;  // "Locals", "Upvalues", "Globals"
    int reference = 0;
};

struct DebugVariable {
    std::string name;
    std::string value;
    std::string type;
    int reference = 0;  // > 0: has children (a table, a host object)
};

struct DebugEvaluation {
    bool ok = false;
    std::string value;  // the results' text, or the error's
    std::string type;
    int reference = 0;
};

enum class ResumeAction { Continue, StepIn, StepOver, StepOut };

class DebugFrontEnd {
  public:
    virtual ~DebugFrontEnd() = default;
    /// A script stopped. Serve the client (the debugger's stop calls are valid) until it resumes
    /// (Resume) or goes, then return. Must not throw.
    virtual void Stopped(ScriptDebugger& debugger, const StopInfo& stop) = 0;
    /// A logpoint's message, at a script and line.
    virtual void Logpoint(std::string_view text, std::string_view chunk, int line) = 0;
    /// Serve requests that need no stop; called at the start of every frame and, after Poke, from
    /// inside running scripts. Must not throw.
    virtual void Poll(ScriptDebugger& debugger) = 0;
};

class ScriptDebugger final : public StateObserver {
  public:
    /// The front end must outlive the debugger. One debugger at a time.
    explicit ScriptDebugger(DebugFrontEnd& front_end);
    ~ScriptDebugger() override;
    ScriptDebugger(const ScriptDebugger&) = delete;
    ScriptDebugger& operator=(const ScriptDebugger&) = delete;

    /// The debugger that exists, or null.
    static ScriptDebugger* Active();

    /// A client is there: the hooks go in. Detach takes them out and forgets breakpoints, steps and
    /// error stops.
    void Attach();
    void Detach();
    bool Attached() const;

    /// Replaces the breakpoints of one client file (source_names.h); the result in the same order.
    std::vector<BreakpointState> SetBreakpoints(const std::string& file,
                                                const std::vector<SourceBreakpoint>& breakpoints);
    /// The folders that client paths are taken relative to.
    void SetSourceRoots(std::vector<std::string> roots);
    const std::vector<std::string>& SourceRoots() const;
    void SetErrorStops(bool all, bool uncaught);
    /// Stops at the next line of script that runs, or between frames if none does. Any thread.
    void RequestPause();
    /// The front end has requests waiting: Poll it soon, from inside a long script too. Any thread.
    void Poke();

    /// While stopped (inside DebugFrontEnd::Stopped).
    bool IsStopped() const;
    std::vector<DebugFrame> Frames();
    std::vector<DebugScope> Scopes(int frame_id);
    std::vector<DebugVariable> Variables(int reference);
    /// Evaluates an expression (or runs a statement) in a frame, or with the globals when there is
    /// none. Its locals and upvalues read and write as plain names.
    DebugEvaluation Evaluate(std::optional<int> frame_id, std::string_view expression);
    void Resume(ResumeAction action);

    /// A script's text through the file reader of an open state, or nullopt.
    std::optional<std::string> SourceText(std::string_view chunk) const;

    /// An error that no caller received, as the host reports it. Stops (after the fact, on the stack
    /// its traceback names) unless the debugger stopped where it was raised.
    static void ErrorReported(const ScriptError& error);

    void StateOpened(ScriptState& state) override;
    void StateClosing(ScriptState& state) override;

    class Impl;
    Impl& impl() const { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace hollin::binding
