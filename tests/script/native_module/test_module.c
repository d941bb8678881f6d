/* A native Lua module as a studio supplies one: a shared library exporting luaopen_<name>. The tests
 * build it under two names (fixmath, sproto.core); its one function adds two numbers, and it says
 * which name it was opened as. */
#include <lauxlib.h>
#include <lua.h>

#define HOLLIN_JOIN2(a, b) a##b
#define HOLLIN_JOIN(a, b) HOLLIN_JOIN2(a, b)

static int add(lua_State* L) {
    lua_pushnumber(L, luaL_checknumber(L, 1) + luaL_checknumber(L, 2));
    return 1;
}

int HOLLIN_JOIN(luaopen_, HOLLIN_MODULE_OPENER)(lua_State* L) {
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, add);
    lua_setfield(L, -2, "add");
    lua_pushstring(L, HOLLIN_MODULE_NAME);
    lua_setfield(L, -2, "name");
    return 1;
}
