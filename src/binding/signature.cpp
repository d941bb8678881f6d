/*
 * Routes a script call to the first C++ signature that accepts its arguments. PushMethod stores
 * the overload set in a closure's upvalue, where DispatchMethod finds it and runs
 * MethodInfo::Call. When nothing matches or a std::exception is caught, Call leaves a pending
 * message and returns -1; DispatchMethod raises it once Call's C++ locals are gone.
 */
#include "binding/signature.h"

#include <new>

#include "binding/class_registry.h"
#include "binding/host_object.h"
#include "binding/stack_guard.h"

namespace hollin::binding {

std::string MethodInfo::NoMatchText() const {
    switch (kind) {
        case MethodKind::Constructor:
            return "invalid arguments to ctor method: " + name;
        case MethodKind::Setter:
        case MethodKind::StaticSetter:
            return "invalid value for property: " + name;
        default:
            return "invalid arguments to method: " + name;
    }
}

int MethodInfo::Call(lua_State* L) const {
    const int top = lua_gettop(L);
    try {
        void* self = nullptr;
        int base = 1;
        if (self_class) {
            const ClassInfo* cls = nullptr;
            HostBox* box = ToHostBox(L, 1, &cls);
            engine::Object* object = box ? box->ref.raw() : nullptr;
            if (object && object->IsDestroyed()) {
                detail::SetPendingError(name + ": the object has been destroyed");
                return -1;
            }
            // The cast gives null for an object of an unrelated class, which then fails with the
            // same text as a value that is no host object.
            if (object) self = self_cast(object, cls == self_class);
            if (!self) {
                detail::SetPendingError(NoMatchText());
                return -1;
            }
            base = 2;
        }
        // For obj:op(a, b) top is 3 and base 2, so argc is 2; a static op(a, b) has top 2 and base
        // 1, again 2.
        const int argc = top - base + 1;
        for (const auto& signature : overloads) {
            const int results = signature->TryInvoke(L, base, argc, self);
#ifndef NDEBUG
            const int expected = top + (results == Signature::kNoMatch ? 0 : results);
            if (lua_gettop(L) != expected)
                detail::StackImbalance(__FILE__, __LINE__, expected, lua_gettop(L));
#endif
            if (results != Signature::kNoMatch) return results;
        }
        detail::SetPendingError(NoMatchText());
    } catch (const std::exception& e) {
        // Drops whatever was pushed before the throw.
        lua_settop(L, top);
        detail::SetPendingError(TextForScript(e));
    }
    return -1;
}

int DispatchMethod(lua_State* L) {
    const auto* method = static_cast<const MethodInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int results = method->Call(L);
    if (results >= 0) return results;
    return detail::RaisePending(L, method->ErrorLevel());
}

void PushMethod(lua_State* L, MethodInfo info, lua_CFunction dispatcher) {
    // The userdata holds a moved-in MethodInfo (moves do not throw) before its finaliser is set.
    void* memory = lua_newuserdata(L, sizeof(MethodInfo));
    new (memory) MethodInfo(std::move(info));
    detail::PushRegistry(L, &detail::kMethodMetaKey);
    lua_setmetatable(L, -2);
    // Pops the userdata into upvalue 1, the slot DispatchMethod reads.
    lua_pushcclosure(L, dispatcher, 1);
}

}  // namespace hollin::binding
