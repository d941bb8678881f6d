#include "binding/function_ref.h"

#include "binding/convert.h"
#include "binding/lua_api.h"
#include "binding/registry_keys.h"
#include "binding/script_error.h"

namespace hollin::binding {

FunctionRef FunctionRef::FromStack(lua_State* L, int index) {
    if (!lua_isfunction(L, index)) return {};
    return FunctionRef(MakeSlot(L, index));
}

namespace {
/// Pushes the function and its arguments; returns the state. Throws for an empty handle.
lua_State* PushCall(const FunctionRef& fn, std::span<const Value> args) {
    lua_State* L = fn.MainThread();
    if (!L) throw ScriptError("attempt to call an empty script function handle");
    if (!lua_checkstack(L, static_cast<int>(args.size()) + LUA_MINSTACK)) throw ScriptError("stack overflow");
    fn.Push(L);
    for (const Value& a : args) PushValue(L, a);
    return L;
}
}  // namespace

std::vector<Value> FunctionRef::CallValues(std::span<const Value> args) const {
    lua_State* L = MainThread();
    if (!L) throw ScriptError("attempt to call an empty script function handle");
    detail::StackRestore restore(L);
    PushCall(*this, args);
    detail::ProtectedCall(L, static_cast<int>(args.size()), LUA_MULTRET);
    std::vector<Value> results;
    results.reserve(static_cast<size_t>(lua_gettop(L) - restore.top()));
    for (int i = restore.top() + 1; i <= lua_gettop(L); ++i) results.push_back(ToValue(L, i));
    return results;
}

void FunctionRef::InvokeValues(std::span<const Value> args) const {
    lua_State* L = MainThread();
    if (!L) throw ScriptError("attempt to call an empty script function handle");
    detail::StackRestore restore(L);
    PushCall(*this, args);
    detail::ProtectedCall(L, static_cast<int>(args.size()), 0);
}

}  // namespace hollin::binding
