/*
 * Runs script functions for the host. Each call builds a HostCall, which checks the handle and
 * puts the message handler and the function on the stack; the arguments are then pushed in order
 * by the Push overload for their type, and Run makes the call. The Value and CallArgument forms
 * share the same two templates, one that gathers the results and one that drops them.
 */
#include "binding/function_ref.h"

#include <typeinfo>

#include "binding/convert.h"
#include "binding/host_call.h"
#include "binding/lua_api.h"

namespace hollin::binding {

// A value that is not a function gives an empty handle rather than an error, and calling that
// handle later throws, so callers test it first.
FunctionRef FunctionRef::FromStack(lua_State* L, int index) {
    if (!lua_isfunction(L, index)) return {};
    return FunctionRef(MakeSlot(L, index));
}

namespace {

void Push(lua_State* L, const detail::CallArgument& a) {
    using Kind = detail::CallArgument::Kind;
    switch (a.kind) {
        case Kind::Nil:
            lua_pushnil(L);
            return;
        case Kind::Boolean:
            lua_pushboolean(L, a.boolean);
            return;
        case Kind::Number:
            lua_pushnumber(L, static_cast<lua_Number>(a.number));
            return;
        case Kind::String:
            lua_pushlstring(L, a.string.data, a.string.size);
            return;
        case Kind::Object:
            // As a Value's object reference crosses: by its dynamic class, else as "Object".
            PushObject(L, a.object, typeid(engine::Object));
            return;
        // The push takes the reference out through the pointer, so an argument of this kind can be
        // pushed once; a second push would find it empty and give nil.
        case Kind::HandedObject:
            PushHandedObject(L, *a.handed, typeid(engine::Object));
            return;
        case Kind::Handle:
            a.handle->Push(L);
            return;
        case Kind::Other:
            a.other.push(L, a.other.value);
            return;
    }
}

void Push(lua_State* L, const Value& v) {
    PushValue(L, v);
}

/// Every result from `first` up as Values (as ToValue makes them; the plain kinds built in place).
template <class Out>
Out Results(lua_State* L, int first) {
    // With no results the top is `first` - 1, so nothing is reserved and the loop does not run.
    // With `first` 6 and a top of 7 there are two.
    const int top = lua_gettop(L);
    Out results;
    results.reserve(static_cast<size_t>(top - first + 1));
    for (int i = first; i <= top; ++i) {
        switch (lua_type(L, i)) {
            case LUA_TNIL:
                results.emplace_back();
                break;
            case LUA_TNUMBER:
                results.emplace_back(static_cast<double>(lua_tonumber(L, i)));
                break;
            case LUA_TBOOLEAN:
                results.emplace_back(lua_toboolean(L, i) != 0);
                break;
            default:
                results.push_back(ToValue(L, i));
                break;
        }
    }
    return results;
}

template <class Out, class Arg>
Out CallWith(const FunctionRef& fn, std::span<const Arg> args) {
    const int n = static_cast<int>(args.size());
    // Comes before the pushes: it makes stack room for n arguments and places the function beneath
    // them.
    detail::HostCall call(fn, n);
    for (const Arg& a : args) Push(call.L(), a);
    call.Run(n, LUA_MULTRET);
    // The results are read before the destructor of `call` cuts the stack back to its old top.
    return Results<Out>(call.L(), call.FirstResult());
}

template <class Arg>
void InvokeWith(const FunctionRef& fn, std::span<const Arg> args) {
    const int n = static_cast<int>(args.size());
    detail::HostCall call(fn, n);
    for (const Arg& a : args) Push(call.L(), a);
    call.Run(n, 0);
}

}  // namespace

std::vector<Value> FunctionRef::CallValues(std::span<const Value> args) const {
    return CallWith<std::vector<Value>>(*this, args);
}

void FunctionRef::InvokeValues(std::span<const Value> args) const {
    InvokeWith(*this, args);
}

CallResults FunctionRef::CallArguments(std::span<const detail::CallArgument> args) const {
    return CallWith<CallResults>(*this, args);
}

void FunctionRef::InvokeArguments(std::span<const detail::CallArgument> args) const {
    InvokeWith(*this, args);
}

}  // namespace hollin::binding
