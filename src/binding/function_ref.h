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
// Arguments cross as a Value of them would (value.h); numbers, booleans, strings, host objects and
// handles are pushed straight from the argument, so such a call allocates nothing; Call returns its
// results as CallResults (value.h), which holds one or two in place.
//
// Main thread only. This header does not include Lua.

#include <cstddef>
#include <span>
#include <vector>

#include "binding/script_ref.h"

namespace hollin::engine {
class Object;
template <class T>
class Ref;
}  // namespace hollin::engine

namespace hollin::binding {

namespace detail {
/// One argument of a host-to-script call, described for the pushing code (value.h makes them).
struct CallArgument {
    enum class Kind : unsigned char { Nil, Boolean, Number, String, Object, HandedObject, Handle, Other };
    struct Text {
        const char* data;
        std::size_t size;
    };
    struct Pushed {
        const void* value;
        void (*push)(lua_State* L, const void* value);  // pushes *value as a Value of it would
    };
    Kind kind = Kind::Nil;
    union {
        bool boolean;
        double number;
        Text string;
        engine::Object* object;               // may be null or destroyed: nil
        engine::Ref<engine::Object>* handed;  // HandedObject: the push takes the reference out of it
        const ScriptRef* handle;
        Pushed other;
    };
};
}  // namespace detail

class CallResults;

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
    CallResults Call(const A&... args) const;
    template <class... A>
    void Invoke(const A&... args) const;

  private:
    explicit FunctionRef(std::shared_ptr<Slot> slot) : ScriptRef(std::move(slot)) {}
    CallResults CallArguments(std::span<const detail::CallArgument> args) const;
    void InvokeArguments(std::span<const detail::CallArgument> args) const;
};

}  // namespace hollin::binding

// The call templates need Value complete; value.h defines them.
#include "binding/value.h"
