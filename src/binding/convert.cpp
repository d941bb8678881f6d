#include "binding/convert.h"

#include <type_traits>

#include "binding/stack_guard.h"

namespace hollin::binding {

std::string Value::String(std::string_view fallback) const {
    if (const auto* s = Get<std::string>()) return *s;
    return std::string(fallback);
}

namespace detail {

namespace {

/// Reads the number field `name` of the table at `index`; false when absent or not a number.
bool RawNumberField(lua_State* L, int index, const char* name, double* out) {
    // Pushing the key shifts relative indices, so `index` must already be absolute (or positive).
    lua_pushstring(L, name);
    lua_rawget(L, index);
    // Comparing the type, unlike lua_isnumber, refuses numeric strings such as "5".
    const bool ok = lua_type(L, -1) == LUA_TNUMBER;
    if (ok) *out = static_cast<double>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return ok;
}

// The first `required` names must hold numbers; later ones may also be nil, but nothing else. With
// kRGBA and 3, {r=1, g=0, b=0} passes because `a` is nil at k = 3, while a="1" fails.
template <size_t N>
bool TestFields(lua_State* L, int index, const char* const (&names)[N], size_t required) {
    if (!lua_istable(L, index) || !lua_checkstack(L, 2)) return false;
    index = AbsIndex(L, index);
    for (size_t k = 0; k < N; ++k) {
        lua_pushstring(L, names[k]);
        lua_rawget(L, index);
        const int t = lua_type(L, -1);
        lua_pop(L, 1);
        if (t == LUA_TNUMBER) continue;
        if (k < required || t != LUA_TNIL) return false;
    }
    return true;
}

float Field(lua_State* L, int index, const char* name, float fallback = 0) {
    double d = 0;
    return RawNumberField(L, index, name, &d) ? ToFloat(d) : fallback;
}

void PushFields(lua_State* L, std::initializer_list<std::pair<const char*, float>> fields,
                const void* meta_key) {
    lua_createtable(L, 0, static_cast<int>(fields.size()));
    for (const auto& [name, v] : fields) {
        lua_pushstring(L, name);
        lua_pushnumber(L, static_cast<lua_Number>(v));
        lua_rawset(L, -3);
    }
    // The metatable goes on after the fields are set; lua_setmetatable pops it, leaving just the
    // new table.
    PushRegistry(L, meta_key);
    if (lua_istable(L, -1))
        lua_setmetatable(L, -2);
    else
        lua_pop(L, 1);  // before Start: a plain table with the fields
}

constexpr const char* kXY[] = {"x", "y"};
constexpr const char* kXYZ[] = {"x", "y", "z"};
constexpr const char* kXYZW[] = {"x", "y", "z", "w"};
constexpr const char* kRGBA[] = {"r", "g", "b", "a"};

}  // namespace

// Extra fields are ignored, so {x=1, y=2, z=3} passes here as well as in TestVector3.
bool TestVector2(lua_State* L, int index) {
    return TestFields(L, index, kXY, 2);
}
bool TestVector3(lua_State* L, int index) {
    return TestFields(L, index, kXYZ, 3);
}
bool TestColor(lua_State* L, int index) {
    return TestFields(L, index, kRGBA, 3);
}
bool TestQuaternion(lua_State* L, int index) {
    return TestFields(L, index, kXYZW, 4);
}

engine::Vector2 GetVector2(lua_State* L, int index) {
    index = AbsIndex(L, index);
    return {Field(L, index, "x"), Field(L, index, "y")};
}
engine::Vector3 GetVector3(lua_State* L, int index) {
    index = AbsIndex(L, index);
    return {Field(L, index, "x"), Field(L, index, "y"), Field(L, index, "z")};
}
// TestColor lets alpha be absent, and it then reads as 1.
engine::Color GetColor(lua_State* L, int index) {
    index = AbsIndex(L, index);
    return {Field(L, index, "r"), Field(L, index, "g"), Field(L, index, "b"), Field(L, index, "a", 1)};
}
engine::Quaternion GetQuaternion(lua_State* L, int index) {
    index = AbsIndex(L, index);
    return {Field(L, index, "x"), Field(L, index, "y"), Field(L, index, "z"), Field(L, index, "w", 1)};
}

void PushVector2(lua_State* L, engine::Vector2 v) {
    PushFields(L, {{"x", v.x}, {"y", v.y}}, &kVector2MetaKey);
}
void PushVector3(lua_State* L, engine::Vector3 v) {
    PushFields(L, {{"x", v.x}, {"y", v.y}, {"z", v.z}}, &kVector3MetaKey);
}
void PushColor(lua_State* L, engine::Color c) {
    PushFields(L, {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}, &kColorMetaKey);
}
void PushQuaternion(lua_State* L, engine::Quaternion q) {
    PushFields(L, {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}, &kQuaternionMetaKey);
}

// Host objects and byte arrays are tested first, since luaL_typename would call both just
// "userdata".
const char* TypeNameFor(lua_State* L, int index) {
    if (ToHostBox(L, index)) return "host object";
    if (IsByteArray(L, index)) return "ByteArray";
    return luaL_typename(L, index);
}

}  // namespace detail

void PushValue(lua_State* L, const Value& value) {
    HOLLIN_STACK_GUARD(L, 1);
    std::visit(
        [L](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                lua_pushnil(L);
            } else if constexpr (std::is_same_v<T, ObjectRef>) {
                PushObject(L, v.get(), typeid(engine::Object));
            } else if constexpr (std::is_same_v<T, Value::List>) {
                // Checked at each nesting level, because every enclosing list keeps its table on
                // the stack during the recursion.
                if (!lua_checkstack(L, 3)) throw HostError("stack overflow");
                lua_createtable(L, static_cast<int>(v.size()), 0);
                for (size_t k = 0; k < v.size(); ++k) {
                    PushValue(L, v[k]);
                    // Element 0 goes to script index 1. An empty Value is pushed as nil and leaves
                    // a hole.
                    lua_rawseti(L, -2, static_cast<int>(k + 1));
                }
            } else {
                Conv<T>::Push(L, v);
            }
        },
        value.storage());
}

// Not an exact inverse of PushValue: an integer comes back as a double, and a list as a TableRef
// to the script table.
Value ToValue(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return {};
        case LUA_TBOOLEAN:
            return Value(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            return Value(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING:
            return Value(Conv<std::string>::Get(L, index));
        case LUA_TTABLE:
            return Value(TableRef::FromStack(L, index));
        case LUA_TFUNCTION:
            return Value(FunctionRef::FromStack(L, index));
        case LUA_TUSERDATA:
            // A box whose reference is empty becomes an empty Value, the same as nil.
            if (HostBox* box = ToHostBox(L, index)) return box->ref ? Value(box->ref) : Value();
            // Must precede the ScriptRef fallback, which accepts any userdata.
            if (IsByteArray(L, index)) return Value(Conv<Bytes>::Get(L, index));
            return Value(ScriptRef::FromStack(L, index));
        default:
            return Value(ScriptRef::FromStack(L, index));
    }
}

}  // namespace hollin::binding
