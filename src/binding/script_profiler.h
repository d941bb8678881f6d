#pragma once
// The script profiler: where script time goes, by call stack.
//
// It samples the stack of the running script: through a count hook (vm_hooks.h) that looks at the clock
// now and then in interpreted code, once every `interval` of script time, and on LuaJIT through its own
// sampling profiler as well (a timer, about once a millisecond of the process's time), which sees into
// compiled code where no hook runs. A sample weighs the script time
// since the sample before it: the scripts phase of engine/base/frame_phases.h (which the binding layer
// marks around every entry into scripts), so host code that a script calls counts for that script, and
// time outside scripts counts for nothing; on LuaJIT, only the time of the script entry running now
// (see JitSample). Without phase recording a sample weighs the wall-clock time since the last one.
//
// Frames are labelled "name (script:line)", the line being where the function is defined: the name is
// the function's global name ("Story.Start", "Main") where a global or a field of a global table holds
// it, else the name its caller knew it by ("run_step"), else "function"; a chunk's main function is
// "main chunk (script)", host functions are "[host] name". On LuaJIT a sample taken in host code, the
// garbage collector or the compiler ends with a pseudo-frame "(host code)", "(garbage collector)" or
// "(JIT compiler)" (labels in parentheses are never functions).
//
// Samples collect during a frame; Flush hands them to the sink (outermost frame first) once their
// names are found, outside the VM. Call it at each frame's end; it is called before a state closes,
// and samples not flushed when the profiler goes are dropped. The sink must outlive the profiler.
// LuaJIT profiles one VM at a time: the state opened last.
//
// It follows every state opened while it exists (state_observers.h). Main thread only.
// This header does not include Lua.

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "binding/state_observers.h"

namespace hollin::binding {

class ScriptProfiler final : public StateObserver {
  public:
    using Duration = std::chrono::steady_clock::duration;
    /// One sample: its frames' labels, outermost first, and its weight.
    using Sink = std::function<void(std::span<const std::string> stack, Duration weight)>;

    /// The deepest stack a sample keeps (its innermost frames).
    static constexpr int kMaxDepth = 64;

    explicit ScriptProfiler(Sink sink, std::chrono::milliseconds interval = std::chrono::milliseconds(1));
    ~ScriptProfiler() override;
    ScriptProfiler(const ScriptProfiler&) = delete;
    ScriptProfiler& operator=(const ScriptProfiler&) = delete;

    /// Hands the samples taken since the last flush to the sink.
    void Flush();

    void StateOpened(ScriptState& state) override;
    void StateClosing(ScriptState& state) override;

    class Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace hollin::binding
