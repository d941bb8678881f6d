/*
 * Keeps Lua values reachable for host code through registry references. MakeSlot stores a stack
 * value in the registry and shares its index through a Slot; Push looks that index up to bring the
 * value back. The table methods push their table on the state's main thread, access it raw, and
 * leave a StackRestore to put the stack back. Through an empty handle reads give nil or zero,
 * while writes throw.
 */
#include "binding/script_ref.h"

#include <algorithm>

#include "binding/convert.h"
#include "binding/lua_api.h"
#include "binding/ref_slot.h"
#include "binding/registry_keys.h"
#include "binding/script_error.h"
#include "binding/state_core.h"

namespace hollin::binding {

std::shared_ptr<ScriptRef::Slot> ScriptRef::MakeSlot(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return nullptr;
    const std::shared_ptr<StateCore>& core = CoreOf(L);
    // luaL_ref pops the value it stores, so it is given a copy and the caller's stack stays as it
    // was.
    lua_pushvalue(L, index);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    try {
        return std::make_shared<Slot>(core, ref);
    } catch (const std::bad_alloc&) {
        // No Slot came into being to own the reference, so it is freed here; otherwise the
        // registry would hold the value until the state closes.
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
        throw;
    }
}

ScriptRef ScriptRef::FromStack(lua_State* L, int index) {
    return ScriptRef(MakeSlot(L, index));
}

bool ScriptRef::IsEmpty() const {
    return !slot_ || !slot_->core->L;
}

lua_State* ScriptRef::MainThread() const {
    return IsEmpty() ? nullptr : slot_->core->L;
}

void ScriptRef::ChargeHostMemory(std::size_t bytes) const {
    if (IsEmpty()) return;
    StateCore& core = *slot_->core;
    if (!core.L) return;
    // Collector steps are taken a megabyte's worth at a time: small messages cost no step each.
    constexpr std::size_t kStepBytes = std::size_t{1} << 20;
    core.host_memory_debt += bytes;
    if (core.host_memory_debt < kStepBytes) return;
    // The step is given in whole kilobytes and the remainder stays as debt: 1,100,000 bytes give a
    // step of 1074 and leave 224.
    const std::size_t kilobytes = core.host_memory_debt >> 10;
    core.host_memory_debt &= 1023;
    lua_gc(core.L, LUA_GCSTEP, static_cast<int>(std::min<std::size_t>(kilobytes, 1 << 30)));
}

void ScriptRef::Push(lua_State* L) const {
    if (IsEmpty()) {
        lua_pushnil(L);
        return;
    }
    // The state's main thread is the common case, and needs no look-up to know whose it is.
    if (L != slot_->core->L && CoreOf(L) != slot_->core)
        throw HostError("a script handle was used with another script state");
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
}

bool SameValue(const ScriptRef& a, const ScriptRef& b) {
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
    if (a.slot_ == b.slot_) return true;
    // Registry indices mean something only within their own state, so handles of different states
    // are unequal before any lookup.
    if (a.slot_->core != b.slot_->core) return false;
    lua_State* L = a.slot_->core->L;
    lua_rawgeti(L, LUA_REGISTRYINDEX, a.slot_->ref);
    lua_rawgeti(L, LUA_REGISTRYINDEX, b.slot_->ref);
    // Separate FromStack calls on one table get different indices, hence the comparison of the
    // values themselves; it runs no __eq.
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

TableRef TableRef::FromStack(lua_State* L, int index) {
    if (!lua_istable(L, index)) return {};
    return TableRef(MakeSlot(L, index));
}

Value TableRef::Get(std::string_view key) const {
    lua_State* L = MainThread();
    if (!L) return {};
    // Restores the top from before the table was pushed: the table goes too.
    detail::StackRestore restore(L);
    Push(L);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    // The result is built before `restore` runs, while the value is still on the stack.
    return ToValue(L, -1);
}

Value TableRef::Get(int index) const {
    lua_State* L = MainThread();
    if (!L) return {};
    detail::StackRestore restore(L);
    Push(L);
    lua_rawgeti(L, -1, index);
    return ToValue(L, -1);
}

void TableRef::Set(std::string_view key, const Value& value) const {
    lua_State* L = MainThread();
    if (!L) throw ScriptError("attempt to write to an empty script table handle");
    detail::StackRestore restore(L);
    Push(L);
    lua_pushlstring(L, key.data(), key.size());
    PushValue(L, value);
    lua_rawset(L, -3);
}

void TableRef::Set(int index, const Value& value) const {
    lua_State* L = MainThread();
    if (!L) throw ScriptError("attempt to write to an empty script table handle");
    detail::StackRestore restore(L);
    Push(L);
    PushValue(L, value);
    lua_rawseti(L, -2, index);
}

int TableRef::Length() const {
    lua_State* L = MainThread();
    if (!L) return 0;
    detail::StackRestore restore(L);
    Push(L);
    return static_cast<int>(lua_objlen(L, -1));
}

TableRef TableRef::NewNumberArray(const ScriptRef& same_state, int size) {
    lua_State* L = same_state.MainThread();
    if (!L) return {};
    detail::StackRestore restore(L);
    lua_createtable(L, size, 0);
    for (int i = 1; i <= size; ++i) {
        lua_pushnumber(L, 0);
        lua_rawseti(L, -2, i);
    }
    // MakeSlot references a copy, so the table survives when `restore` drops the original.
    return TableRef(MakeSlot(L, -1));
}

int TableRef::ReadNumbers(std::span<float> out) const {
    lua_State* L = MainThread();
    if (!L) {
        std::fill(out.begin(), out.end(), 0.0f);
        return 0;
    }
    detail::StackRestore restore(L);
    Push(L);
    for (std::size_t i = 0; i < out.size(); ++i) {
        lua_rawgeti(L, -1, static_cast<int>(i + 1));
        // The type test also rejects numeric strings, which lua_tonumber would convert. For {1, 2,
        // "x"} and a span of three, two floats are written and 3 is returned; `restore` clears the
        // element left on the stack.
        if (lua_type(L, -1) != LUA_TNUMBER) return static_cast<int>(i + 1);
        out[i] = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    return 0;
}

}  // namespace hollin::binding
