/*
 * Keeps one process-wide list of observers and one of open states, and passes openings and
 * closings on to the observers. Callbacks may change either list, so the loops walk copies.
 */
#include "binding/state_observers.h"

#include <algorithm>

namespace hollin::binding {

namespace {
struct Observed {
    std::vector<StateObserver*> observers;
    std::vector<ScriptState*> open;
};

// Not per-run state: it mirrors the states and observers that exist, which add and remove themselves.
Observed& S() {
    static Observed observed;
    return observed;
}
}  // namespace

void StateObservers::Add(StateObserver* observer) {
    auto& s = S();
    if (std::find(s.observers.begin(), s.observers.end(), observer) != s.observers.end()) return;
    // Registered before the loop, so a state opened inside a callback reaches this observer
    // through Opened.
    s.observers.push_back(observer);
    const std::vector<ScriptState*> open = s.open;  // a copy: an observer may open or close states
    for (ScriptState* state : open) observer->StateOpened(*state);
}

void StateObservers::Remove(StateObserver* observer) {
    auto& s = S();
    s.observers.erase(std::remove(s.observers.begin(), s.observers.end(), observer), s.observers.end());
}

// This is the live list: opening or closing a state while iterating it invalidates the iterators.
const std::vector<ScriptState*>& StateObservers::OpenStates() {
    return S().open;
}

void StateObservers::Opened(ScriptState& state) {
    auto& s = S();
    s.open.push_back(&state);
    // The lookup in the live list skips observers removed by an earlier callback. One added
    // meanwhile is told by Add, since the state is already listed.
    const std::vector<StateObserver*> observers = s.observers;
    for (StateObserver* o : observers)
        if (std::find(s.observers.begin(), s.observers.end(), o) != s.observers.end()) o->StateOpened(state);
}

void StateObservers::Closing(ScriptState& state) {
    auto& s = S();
    const std::vector<StateObserver*> observers = s.observers;
    for (StateObserver* o : observers)
        if (std::find(s.observers.begin(), s.observers.end(), o) != s.observers.end()) o->StateClosing(state);
    // Erased last, so OpenStates still includes the state during StateClosing.
    s.open.erase(std::remove(s.open.begin(), s.open.end(), &state), s.open.end());
}

}  // namespace hollin::binding
