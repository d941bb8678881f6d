/*
 * Wraps host byte blocks in Lua userdata that scripts can read but not change. Both PushByteArray
 * overloads go through NewBox, which gives the block the one metatable kept in the registry. ToBox
 * recognises a block by that same table, and IsByteArray and ToBytes rest on it. InstallByteArray
 * has to run before the first push, because NewBox takes the metatable from the registry.
 */
#include "binding/byte_array.h"

#include <new>
#include <utility>

#include "binding/registry_keys.h"

namespace hollin::binding {

namespace {

struct ByteArrayBox {
    Bytes bytes;
};

// The metatable is the proof of type: only a full userdata that carries the registered one passes,
// so light userdata and other userdata give nullptr. The stack ends as it began on each path.
ByteArrayBox* ToBox(lua_State* L, int index) {
    void* p = lua_touserdata(L, index);
    if (!p || lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    detail::PushRegistry(L, &detail::kByteArrayMetaKey);
    const bool ours = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return ours ? static_cast<ByteArrayBox*>(p) : nullptr;
}

// Metamethods: each is entered only through the ByteArray metatable, so argument 1 is a box.
int Length(lua_State* L) {
    auto* box = static_cast<ByteArrayBox*>(lua_touserdata(L, 1));
    lua_pushinteger(L, static_cast<lua_Integer>(box->bytes.size()));
    return 1;
}

int Index(lua_State* L) {
    auto* box = static_cast<ByteArrayBox*>(lua_touserdata(L, 1));
    if (lua_type(L, 2) == LUA_TNUMBER) {
        const lua_Number i = lua_tonumber(L, 2);
        // The range is tested before the cast, so NaN, negative and huge numbers never reach it.
        // With three bytes, 3 reads bytes[2], while 0, 4 and 1.5 give nil (1.5 casts to 1, which
        // differs).
        if (i >= 1 && i <= static_cast<lua_Number>(box->bytes.size()) &&
            i == static_cast<lua_Number>(static_cast<size_t>(i))) {
            lua_pushinteger(L, box->bytes[static_cast<size_t>(i) - 1]);
            return 1;
        }
    }
    lua_pushnil(L);
    return 1;
}

int NewIndex(lua_State* L) {
    return luaL_error(L, "a ByteArray is read-only");
}

int ToString(lua_State* L) {
    auto* box = static_cast<ByteArrayBox*>(lua_touserdata(L, 1));
    lua_pushlstring(L, reinterpret_cast<const char*>(box->bytes.data()), box->bytes.size());
    return 1;
}

// Lua frees the userdata block itself, so only the destructor runs here, to release what the Bytes
// member holds.
int Collect(lua_State* L) {
    static_cast<ByteArrayBox*>(lua_touserdata(L, 1))->~ByteArrayBox();
    return 0;
}

ByteArrayBox* NewBox(lua_State* L) {
    // The box is valid (empty) before the bytes are moved in.
    auto* box = new (lua_newuserdata(L, sizeof(ByteArrayBox))) ByteArrayBox();
    detail::PushRegistry(L, &detail::kByteArrayMetaKey);
    lua_setmetatable(L, -2);
    return box;
}

}  // namespace

void PushByteArray(lua_State* L, Bytes bytes) {
    NewBox(L)->bytes = std::move(bytes);
}

void PushByteArray(lua_State* L, ByteView bytes) {
    NewBox(L)->bytes.assign(bytes.begin(), bytes.end());
}

bool IsByteArray(lua_State* L, int index) {
    return ToBox(L, index) != nullptr;
}

// Numbers give nullopt, since the type is tested before lua_tolstring could convert one. The
// length is explicit, so zero bytes inside a string are kept.
std::optional<ByteView> ToBytes(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TSTRING) {
        size_t len = 0;
        const char* s = lua_tolstring(L, index, &len);
        return ByteView(reinterpret_cast<const std::uint8_t*>(s), len);
    }
    if (auto* box = ToBox(L, index)) return ByteView(box->bytes);
    return std::nullopt;
}

namespace detail {
void InstallByteArray(lua_State* L) {
    lua_createtable(L, 0, 6);
    const luaL_Reg methods[] = {{"__len", Length},        {"__index", Index}, {"__newindex", NewIndex},
                                {"__tostring", ToString}, {"__gc", Collect},  {nullptr, nullptr}};
    for (const luaL_Reg* m = methods; m->name; ++m) {
        lua_pushcfunction(L, m->func);
        lua_setfield(L, -2, m->name);
    }
    lua_pushliteral(L, "ByteArray");
    lua_setfield(L, -2, "__name");
    SetRegistry(L, &kByteArrayMetaKey);
}
}  // namespace detail

}  // namespace hollin::binding
