#pragma once
// How engine value types that several script faces share cross the boundary (see binding/convert.h
// for the scheme). Include only in script-face files.

#include <utility>

#include "binding/convert.h"
#include "engine/base/math.h"

namespace hollin::binding {

/// A rectangle crosses as a table {x, y, width, height, xMin, yMin, xMax, yMax}; a table with x, y,
/// width and height is accepted.
template <>
struct Conv<engine::Rect> {
    static TypeShape Shape() {
        return TypeShape::Named("{x: number, y: number, width: number, height: number}");
    }
    // Raw reads: no metamethod runs, so nothing here can raise.
    static bool Test(lua_State* L, int i) {
        if (!lua_istable(L, i) || !lua_checkstack(L, 2)) return false;
        i = detail::AbsIndex(L, i);
        for (const char* k : {"x", "y", "width", "height"}) {
            detail::RawGetField(L, i, k);
            const bool number = lua_type(L, -1) == LUA_TNUMBER;
            lua_pop(L, 1);
            if (!number) return false;
        }
        return true;
    }
    static engine::Rect Get(lua_State* L, int i) {
        i = detail::AbsIndex(L, i);
        engine::Rect r;
        float* fields[] = {&r.x, &r.y, &r.width, &r.height};
        const char* names[] = {"x", "y", "width", "height"};
        for (int k = 0; k < 4; ++k) {
            detail::RawGetField(L, i, names[k]);
            *fields[k] = detail::ToFloat(static_cast<double>(lua_tonumber(L, -1)));
            lua_pop(L, 1);
        }
        return r;
    }
    static int Push(lua_State* L, const engine::Rect& r) {
        lua_createtable(L, 0, 8);
        const std::pair<const char*, float> fields[] = {
            {"x", r.x},         {"y", r.y},         {"width", r.width}, {"height", r.height},
            {"xMin", r.xMin()}, {"yMin", r.yMin()}, {"xMax", r.xMax()}, {"yMax", r.yMax()}};
        for (const auto& [name, v] : fields) {
            lua_pushnumber(L, static_cast<lua_Number>(v));
            lua_setfield(L, -2, name);
        }
        return 1;
    }
};

}  // namespace hollin::binding
