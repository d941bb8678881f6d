#pragma once
// State observers: what follows the script states of a run as they open and close (the debugger, the
// profiler). A reboot closes the game's state and opens the next; an observer sees both.
//
// A state is announced once its libraries and host globals are in place and before any script runs
// in it, and again just before its VM closes, while it is still whole. An observer added while
// states are open is told of each of them at once. Main thread only.
// This header does not include Lua.

#include <vector>

namespace hollin::binding {

class ScriptState;

class StateObserver {
  public:
    virtual ~StateObserver() = default;
    virtual void StateOpened(ScriptState& state) = 0;
    virtual void StateClosing(ScriptState& state) = 0;
};

class StateObservers {
  public:
    /// Adds an observer (it must outlive its registration: remove it before it goes).
    static void Add(StateObserver* observer);
    static void Remove(StateObserver* observer);
    /// The states open now, oldest first.
    static const std::vector<ScriptState*>& OpenStates();

    // For ScriptState.
    static void Opened(ScriptState& state);
    static void Closing(ScriptState& state);
};

}  // namespace hollin::binding
