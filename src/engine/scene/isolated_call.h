#pragma once
// Fault isolation for the callbacks that the engine runs.
//
// Each callback of a frame phase (a component's hooks, a frame hook, a task and its wait condition, a
// web request's completion handler, a scene-loaded listener) runs under its own catch: an exception
// it throws is written to the engine log at error level as "<subject> failed: <what>", where the
// subject names the phase and the object the callback belongs to, and the caller goes on with the
// next callback. Only what escapes the frame loop itself is fatal. The subject is built only when
// something failed, so the normal path costs no allocation. Main thread only.

#include <string>
#include <string_view>
#include <utility>

namespace hollin::engine {

class Component;

/// "'Name' (Type)": the component's scene object's name and the component's type, its registered
/// type name or, for a class the type registry does not know, its C++ class name.
std::string DescribeComponent(const Component& component);

/// Logs "<subject> failed: <what>" for the exception being handled. Call only inside a catch block.
void LogCallbackFailure(std::string_view subject);

/// Runs `call()`. An exception it throws is logged with the subject that `subject()` returns and
/// is not rethrown. Returns whether the call returned normally.
template <class Subject, class Call>
bool RunIsolated(Subject&& subject, Call&& call) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        LogCallbackFailure(std::forward<Subject>(subject)());
        return false;
    }
}

/// Runs one hook of a component (`hook` is its name: "Update", "Start", ...) under its own catch.
template <class Call>
bool RunComponentHook(const char* hook, const Component& component, Call&& call) {
    return RunIsolated([&] { return std::string(hook) + " of " + DescribeComponent(component); },
                       std::forward<Call>(call));
}

}  // namespace hollin::engine
