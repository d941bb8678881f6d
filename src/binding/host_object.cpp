#include "binding/host_object.h"

#include <new>
#include <string>

#include "binding/class_registry.h"
#include "binding/registry_keys.h"
#include "binding/stack_guard.h"

namespace hollin::binding {

HostBox* ToHostBox(lua_State* L, int index, const ClassInfo** cls) {
    // A host box is a userdata whose metatable holds our private key; as with luaL_checkudata,
    // the metatable is the proof of what the memory is. (Called on every instance call: it makes
    // as few VM calls as it can.)
    void* memory = lua_touserdata(L, index);
    if (!memory || !lua_getmetatable(L, index)) return nullptr;
    lua_pushlightuserdata(L, &detail::kClassInfoKey);
    lua_rawget(L, -2);
    const auto* info = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    if (!info) return nullptr;
    if (cls) *cls = info;
    auto* box = static_cast<HostBox*>(memory);
    if (!box->cached && box->ref.raw()) {
        // Host code takes a handed-over object back: from now on a push must find this box.
        if (!lua_checkstack(L, 3)) throw HostError("stack overflow");
        const int at = lua_gettop(L) + 1;
        lua_pushvalue(L, index);  // first, while `index` still means what the caller meant
        detail::PushRegistry(L, &detail::kObjectCacheKey);
        lua_pushlightuserdata(L, box->ref.raw());
        lua_pushvalue(L, at);
        lua_rawset(L, -3);
        lua_settop(L, at - 1);
        box->cached = true;
    }
    return box;
}

namespace {

/// A new box for the object, with its class's metatable, on top of the stack.
HostBox& PushNewBox(lua_State* L, ObjectRef object, const std::type_info& hint) {
    const ClassInfo& cls = ClassRegistry::Of(L).ClassFor(*object, hint);
    // The box is valid (empty) before its metatable is set and the reference taken.
    auto* box = new (lua_newuserdata(L, sizeof(HostBox))) HostBox();
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.meta);
    lua_setmetatable(L, -2);
    box->ref = std::move(object);
    return *box;
}

}  // namespace

void PushObject(lua_State* L, engine::Object* object, const std::type_info& hint) {
    if (!object || object->IsDestroyed()) {
        lua_pushnil(L);
        return;
    }
    HOLLIN_STACK_GUARD(L, 1);
    if (!lua_checkstack(L, 4)) throw HostError("stack overflow");
    detail::PushRegistry(L, &detail::kObjectCacheKey);
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2);
    if (lua_type(L, -1) == LUA_TUSERDATA) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    PushNewBox(L, ObjectRef(object), hint);
    lua_pushlightuserdata(L, object);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_remove(L, -2);
}

void PushHandedObject(lua_State* L, ObjectRef& object, const std::type_info& hint) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    HOLLIN_STACK_GUARD(L, 1);
    if (!lua_checkstack(L, 3)) throw HostError("stack overflow");
    PushNewBox(L, std::move(object), hint).cached = false;
}

bool IsNull(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return true;
    HostBox* box = ToHostBox(L, index);
    return box && !box->ref;
}

namespace detail {

namespace {

// Shared metamethods: entered only through host-object metatables, so argument 1 (and, for __eq,
// argument 2) is a box.
int Equal(lua_State* L) {
    HostBox* a = ToHostBox(L, 1);
    HostBox* b = ToHostBox(L, 2);
    lua_pushboolean(L, a && b && a->ref.raw() == b->ref.raw());
    return 1;
}

int Collect(lua_State* L) {
    static_cast<HostBox*>(lua_touserdata(L, 1))->~HostBox();
    return 0;
}

int ToString(lua_State* L) {
    const ClassInfo* cls = nullptr;
    HostBox* box = ToHostBox(L, 1, &cls);
    if (!box || !cls) return luaL_error(L, "not a host object");
    if (!box->ref) {
        lua_pushfstring(L, "%s (destroyed)", cls->name.c_str());
    } else {
        lua_pushfstring(L, "%s: %s", cls->name.c_str(), box->ref->Name().c_str());
    }
    return 1;
}

}  // namespace

void InstallHostObjects(lua_State* L) {
    HOLLIN_STACK_GUARD(L, 0);
    // Object cache: weak values, so a userdata no script holds can be collected.
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    SetRegistry(L, &kObjectCacheKey);

    lua_createtable(L, 0, 3);
    lua_pushcfunction(L, Equal);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, Collect);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, ToString);
    lua_setfield(L, -2, "__tostring");
    SetRegistry(L, &kSharedObjectMetaKey);
}

void SetSharedObjectMetamethods(lua_State* L) {
    HOLLIN_STACK_GUARD(L, 0);
    PushRegistry(L, &kSharedObjectMetaKey);
    // The same function values in every metatable: Lua 5.1 calls __eq only when both operands
    // share it.
    for (const char* name : {"__eq", "__gc", "__tostring"}) {
        lua_getfield(L, -1, name);
        lua_setfield(L, -3, name);
    }
    lua_pop(L, 1);
}

int IsNullFunction(lua_State* L) {
    lua_pushboolean(L, IsNull(L, 1));
    return 1;
}

}  // namespace detail

}  // namespace hollin::binding
