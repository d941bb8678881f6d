#pragma once
// Script function handles.
//
// A FunctionRef is a ScriptRef to a function: empty when absent, released, or orphaned by the
// disposal of its state. Calling it pushes the arguments in order (ints, doubles, bools, strings,
// byte blocks, host objects, value types, lists, other handles, nil), runs the function in protected
// mode and returns its results. A Lua error inside becomes a ScriptError with the message and the
// Lua traceback; calling an empty handle throws ScriptError too, so callers that may hold an empty
// handle test it first (`if (fn) fn.Invoke(...)`).
//
// Main thread only. This header does not include Lua.

#include <span>
#include <vector>

#include "binding/script_ref.h"

namespace hollin::binding {

class FunctionRef : public ScriptRef {
  public:
    FunctionRef() = default;
    /// Empty unless the value at `index` is a function.
    static FunctionRef FromStack(lua_State* L, int index);

    /// Calls with the arguments in order and returns every result.
    std::vector<Value> CallValues(std::span<const Value> args) const;
    /// Calls and drops the results.
    void InvokeValues(std::span<const Value> args) const;

    template <class... A>
    std::vector<Value> Call(const A&... args) const;
    template <class... A>
    void Invoke(const A&... args) const;

  private:
    explicit FunctionRef(std::shared_ptr<Slot> slot) : ScriptRef(std::move(slot)) {}
};

}  // namespace hollin::binding

// The call templates need Value complete; value.h defines them.
#include "binding/value.h"
