/*
 * Checks, in builds without NDEBUG, that HOLLIN_STACK_GUARD aborts when a scope changes the Lua
 * stack by another amount than promised.
 */
#include <gtest/gtest.h>

#include "binding/lua_api.h"
#include "binding/script_state.h"
#include "binding/stack_guard.h"

namespace hollin::binding {
namespace {

#ifndef NDEBUG
void LeavesAValueBehind(lua_State* L) {
    HOLLIN_STACK_GUARD(L, 0);
    lua_pushnil(L);
}

void KeepsItsPromise(lua_State* L) {
    HOLLIN_STACK_GUARD(L, 1);
    lua_pushnil(L);
}

TEST(StackGuardDeathTest, AnUnbalancedScopeAbortsInDebugBuilds) {
    ScriptState state;
    KeepsItsPromise(state.L());
    EXPECT_EQ(lua_gettop(state.L()), 1);
    // The earlier nil is still there: a promise of 0 expects 1.
    EXPECT_DEATH(LeavesAValueBehind(state.L()), "Lua stack imbalance: expected top 1, found 2");
}
#endif

}  // namespace
}  // namespace hollin::binding
