#pragma once
// Host objects in scripts.
//
// An engine object reaches scripts as a userdata box holding a Ref<Object>, with the metatable of
// its class (the most derived registered class of its dynamic type, else the class of the static
// type it was pushed as, else the plain "Object" class). The same object always gives the same
// userdata while that userdata lives, so host objects work as table keys and compare with rawequal.
//
// Equality (`==`) between two host objects is identity. Lua never calls `__eq` against nil, so a
// destroyed object is not `== nil`; instead:
//   - host results that are destroyed (or absent) objects reach scripts as nil;
//   - `IsNull(o)` is true for nil and for a destroyed object;
//   - calling a member of a destroyed object raises "Class.Op: the object has been destroyed", and
//     reading an unknown field of one raises too.

#include <typeinfo>

#include "binding/lua_api.h"
#include "binding/value.h"

namespace hollin::binding {

struct ClassInfo;

/// The userdata payload. Constructed empty before its metatable is set, so it is always valid.
struct HostBox {
    ObjectRef ref;
    /// Whether the object cache holds this box (false only for a handed-over object that host code
    /// has not taken back yet: PushHandedObject).
    bool cached = true;
};

/// The box at `index` and (optionally) its class, or null when the value is not a host object.
/// Puts a handed-over object's box in the object cache, since host code may now push it again.
HostBox* ToHostBox(lua_State* L, int index, const ClassInfo** cls = nullptr);

/// Pushes the object as a host userdata, or nil when it is null or destroyed. `hint` is the static
/// type the host has it as. May build a lazily registered class (and throw if that fails).
void PushObject(lua_State* L, engine::Object* object, const std::type_info& hint);

/// Pushes an object that the host has just made for the script and keeps no reference to (the buffer
/// of a received message): as PushObject, except that its box enters the object cache only when host
/// code takes the object back from a script value (ToHostBox), the only way the host can come to push
/// it again; so a script that just reads and drops it costs no cache entry. The object's own methods
/// must not keep references to it. The box takes the caller's reference itself, so the push adds no count
/// of its own; `object` is left empty once boxed (an absent or destroyed object is pushed as nil and left
/// as it was).
void PushHandedObject(lua_State* L, ObjectRef& object, const std::type_info& hint);

/// True for nil, none, and a destroyed host object.
bool IsNull(lua_State* L, int index);

namespace detail {
/// The shared metamethods of host-object metatables, and the object cache; once per state.
void InstallHostObjects(lua_State* L);
/// Copies the shared __eq, __gc and __tostring into the metatable on top of the stack.
void SetSharedObjectMetamethods(lua_State* L);
/// Script-callable IsNull(o).
int IsNullFunction(lua_State* L);
}  // namespace detail

}  // namespace hollin::binding
