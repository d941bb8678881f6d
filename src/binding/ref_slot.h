#pragma once
// Internal: the registry slot behind a ScriptRef, shared by the handle code and the host call path
// (host_call.h), which reads the slot directly instead of asking the state who owns it.

#include <memory>

#include "binding/lua_api.h"
#include "binding/script_ref.h"
#include "binding/state_core.h"

namespace hollin::binding {

/// One registry slot. Freed with the last handle that shares it, unless the state went first
/// (its registry went with it).
struct ScriptRef::Slot {
    std::shared_ptr<StateCore> core;
    int ref = LUA_NOREF;

    Slot(std::shared_ptr<StateCore> c, int r) : core(std::move(c)), ref(r) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() {
        if (core->L) luaL_unref(core->L, LUA_REGISTRYINDEX, ref);
    }
};

}  // namespace hollin::binding
