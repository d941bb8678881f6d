#pragma once
// The class registry: the host classes that scripts see.
//
// Registration is one pass per script state, module by module: BeginModule("Hollin") ... EndModule().
// The empty module name is the global module (its classes are globals); nested modules join with
// a point ("Engine" then "UI" is Engine.UI). Each class is a table in its module holding its
// functions (static and instance operations and the constructor `New`); instance operations are
// called with a colon (`buf:WriteInt(1)`), static ones and `New` with a point (`Crypt.New()`).
//
// Instances are host userdata (host_object.h). Member lookup on an instance finds, in order: the
// instance operations of its class and of its base classes, then the property getters of the same
// chain; unknown names read as nil. Writing goes to property setters; writing a read-only property
// or an unknown name raises. On the class table, static properties read and write through their
// getters and setters, and other names fall back to the base class's table.
//
// A base class is named by its C++ type and may be registered before or after the class that
// derives from it; the link is made once both exist.
//
// Component members: AddComponentMembers(add) gives every class whose C++ type is an engine
// component (Component or derived) the members `add` declares, as instance members of that class:
// the classes registered so far and every one registered later in the same state, whatever module or
// subsystem registers it. The members take the object as a Component.
//
// Native getters: on LuaJIT with its compiler on, a static getter that kNativeGetter allows is stored
// as an FFI function pointer to it, which compiled code calls directly; the reading script sees the
// same value as through the getter's closure, which serves everywhere else (PUC Lua, the compiler
// off, an error position).
//
// Lazy classes: Preload(dotted name, builder) enters the name in package.preload; the first
// `require` of that name (or the first push of an object of the preload's C++ type) runs the
// builder inside the module that the name's prefix names.
//
// Members: with RecordMembers on (the API reference turns it on), each class also keeps the list of
// its members in registration order with their overload sets, which describe their parameters
// (type_shape.h). Off by default, so that a game's start-up does not pay for it. A member registered
// again under the same name and kind appears again; the later one is what scripts see.
//
// Main thread only. The registry lives as long as its ScriptState's VM.

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "binding/convert.h"
#include "binding/lua_api.h"
#include "binding/signature.h"
#include "engine/base/object.h"
#include "engine/scene/component.h"

namespace hollin::binding {

/// One member of a class as it was registered, for the API reference and the debugger: its overload
/// sets (owned by the script state, valid while it lives) or its constant.
struct MemberInfo {
    enum class Kind { Method, Static, Constructor, Property, StaticProperty, Constant, Raw };
    std::string name;
    Kind kind = Kind::Method;
    const MethodInfo* method = nullptr;  // the operation, or a property's getter
    const MethodInfo* setter = nullptr;  // a property's setter
    Value constant;                      // Constant
    int component_set = -1;              // >= 0: one of the members every component class has (that set)
};

struct ClassInfo {
    std::string name;       // "SceneObject"
    std::string qualified;  // "Engine.SceneObject"; empty while the class is placed in no module
    const std::type_info* type = nullptr;       // null for a class with static members only
    const std::type_info* base_type = nullptr;  // the declared base, linked or pending
    const ClassInfo* base = nullptr;
    // Registry references of the class's tables.
    int class_table = LUA_NOREF;          // what scripts see
    int meta = LUA_NOREF;                 // metatable of instances
    const void* meta_identity = nullptr;  // its address (lua_topointer), stable while it is referenced
    int methods = LUA_NOREF;              // instance operations (chained to the base's)
    int getters = LUA_NOREF, setters = LUA_NOREF;
    int static_getters = LUA_NOREF, static_setters = LUA_NOREF;
    int super = LUA_NOREF;                        // {base class table}, read by the class table's __index
    bool component = false;                       // the C++ type is an engine::Component
    std::size_t component_members = 0;            // how many AddComponentMembers sets it has received
    const std::type_info* enumeration = nullptr;  // the C++ enum of a class made by Enumeration<E>
    std::vector<MemberInfo> members;  // in registration order, when members are recorded (see the top)

    bool IsA(const ClassInfo* other) const {
        for (const ClassInfo* c = this; c; c = c->base)
            if (c == other) return true;
        return false;
    }
};

class ClassRegistry;

namespace detail {

/// The FFI's name for a native getter of result R, or null when R does not cross as the converter
/// pushes it (a 64-bit integer would reach scripts as a boxed integer, not a number).
template <class R>
inline constexpr const char* kNativeGetterType = nullptr;
template <>
inline constexpr const char* kNativeGetterType<float> = "float(*)(void)";
template <>
inline constexpr const char* kNativeGetterType<double> = "double(*)(void)";
template <>
inline constexpr const char* kNativeGetterType<int> = "int32_t(*)(void)";
template <>
inline constexpr const char* kNativeGetterType<bool> = "bool(*)(void)";

/// A static getter that LuaJIT may call as a native function from compiled code: a callable with no
/// state and no parameters, declared noexcept (nothing can unwind through a native call), whose
/// result is a number or a boolean.
template <class G, class Enable = void>
inline constexpr bool kNativeGetter = false;
template <class G>
inline constexpr bool kNativeGetter<G, std::enable_if_t<kStateless<G> && std::is_invocable_v<const G&>>> =
    noexcept(std::declval<const G&>()()) && kNativeGetterType<std::invoke_result_t<const G&>> != nullptr;

template <class G>
std::invoke_result_t<const G&> NativeGetter() noexcept {
    return G{}();
}

}  // namespace detail

/// Adds members to one class. Every call writes to the script state at once.
template <class T>
class ClassBuilder {
  public:
    ClassBuilder(ClassRegistry& registry, ClassInfo& info) : registry_(registry), info_(info) {}

    const ClassInfo& info() const { return info_; }

    /// Declares the base class by its C++ type.
    template <class B>
    ClassBuilder& Base();

    /// An instance operation with its overloads in declaration order: member function pointers of
    /// T (or a base), or callables taking the object first.
    template <class... F>
    ClassBuilder& Method(std::string_view name, F&&... overloads);
    /// A static operation with its overloads in declaration order.
    template <class... F>
    ClassBuilder& Static(std::string_view name, F&&... overloads);
    /// The constructor `New`: factories returning Ref<T> (see Make), in declaration order.
    template <class... F>
    ClassBuilder& Constructor(F&&... factories);

    /// An instance property; the getter takes the object (or is a const member function), the
    /// setter takes the object and the value. Without a setter the property is read-only.
    template <class G>
    ClassBuilder& Property(std::string_view name, G getter);
    template <class G, class S>
    ClassBuilder& Property(std::string_view name, G getter, S setter);
    /// A static property: the getter takes nothing, the setter the value. A getter with no state
    /// that is noexcept and returns a number or a boolean ([]() noexcept { return Time::deltaTime(); })
    /// is read by compiled script code as a native call on LuaJIT (see the top).
    template <class G>
    ClassBuilder& StaticProperty(std::string_view name, G getter);
    template <class G, class S>
    ClassBuilder& StaticProperty(std::string_view name, G getter, S setter);

    /// A plain field of the class table (enumeration values, constants).
    ClassBuilder& Constant(std::string_view name, const Value& value);
    /// Marks the class as the enumeration of the C++ enum E (its constants are E's values).
    template <class E>
    ClassBuilder& EnumerationOf() {
        info_.enumeration = &typeid(E);
        return *this;
    }
    /// A hand-written function in the class table. It must follow lua_api.h's error rule.
    ClassBuilder& Raw(std::string_view name, lua_CFunction fn);

  private:
    template <class... F>
    ClassBuilder& AddInstance(std::string_view name, MethodKind kind, std::initializer_list<int> tables,
                              F&&... fns);
    template <class... F>
    ClassBuilder& AddStatic(std::string_view name, MethodKind kind, int table, F&&... fns);

    ClassRegistry& registry_;
    ClassInfo& info_;
};

/// A constructor factory: `Make<Crypt>()`, `Make<ByteBuffer, Bytes>()`.
template <class T, class... A>
auto Make() {
    return [](A... args) { return engine::MakeRef<T>(std::move(args)...); };
}

class ClassRegistry {
  public:
    /// Made by ScriptState for its VM; the VM must outlive nothing that the registry owns.
    explicit ClassRegistry(lua_State* L);
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;
    ~ClassRegistry();

    /// The registry of the state that L (any of its threads) belongs to.
    static ClassRegistry& Of(lua_State* L);
    /// Forgets what Of keeps of the state whose main thread was L: called once that state has closed.
    static void ForgetState(lua_State* L);

    void BeginModule(std::string_view name);
    /// Throws std::logic_error when no module is open.
    void EndModule();
    /// The dotted path of the open module ("" for the global module or none).
    const std::string& CurrentModule() const;

    /// Registers (or reopens) the class `name` of T in the open module.
    template <class T>
    ClassBuilder<T> Class(std::string_view name) {
        static_assert(std::is_base_of_v<engine::Object, T>,
                      "host classes with instances derive from engine::Object");
        ClassInfo& info = Define(name, &typeid(T));
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            info.component = true;
            ApplyComponentMembers(info);
        }
        return ClassBuilder<T>(*this, info);
    }
    /// Registers (or reopens) a class with static members only.
    ClassBuilder<void> StaticClass(std::string_view name) {
        return ClassBuilder<void>(*this, Define(name, nullptr));
    }

    using Builder = std::function<void(ClassRegistry&)>;
    /// Enters `dotted_name` ("Engine.MeshRenderer") in package.preload; the builder registers the
    /// class when it is first required.
    void Preload(std::string dotted_name, Builder builder) {
        AddPreload(std::move(dotted_name), nullptr, std::move(builder));
    }
    /// The same, and the first push of an object whose type is T builds it too.
    template <class T>
    void Preload(std::string dotted_name, Builder builder) {
        AddPreload(std::move(dotted_name), &typeid(T), std::move(builder));
    }

    /// Declares members for every component class, registered or still to come (see the top).
    using ComponentMembers = std::function<void(ClassBuilder<engine::Component>& builder)>;
    void AddComponentMembers(ComponentMembers add);

    const ClassInfo* Find(const std::type_info& type) const;
    const ClassInfo* FindQualified(std::string_view qualified) const;
    /// The enumeration class of a C++ enum (made by Enumeration<E>), or null.
    const ClassInfo* FindEnumeration(const std::type_info& type) const;
    /// The classes placed in modules so far, in the order they were first placed (reopening keeps a
    /// class's place; a lazy class takes its place when it is built).
    const std::vector<const ClassInfo*>& PlacedClasses() const { return placed_; }
    /// The dotted names entered in package.preload, in the order they were entered.
    std::vector<std::string> PreloadNames() const;
    /// The class an object is pushed as (see host_object.h). May build a pending lazy class.
    const ClassInfo& ClassFor(engine::Object& object, const std::type_info& hint);

    lua_State* L() const { return L_; }

    /// Whether registries made from now on record their classes' members (process-wide).
    static void RecordMembers(bool on);
    static bool RecordsMembers();

  private:
    template <class T>
    friend class ClassBuilder;
    struct PreloadEntry;

    ClassInfo& Define(std::string_view name, const std::type_info* type);
    void DeclareBase(ClassInfo& info, const std::type_info& base);
    void Link(ClassInfo& derived, ClassInfo& base);
    /// Pushes the table of the module at `path`, creating the tables on the way.
    void PushModule(const std::string& path);
    /// Sets registry table `table_ref`[name] to the value on top of the stack (pops it).
    void SetField(int table_ref, std::string_view name);
    /// Replaces registry table `table_ref`[name], a static getter's closure, by a native function
    /// pointer to `getter` of the FFI type `type`, where LuaJIT's compiler is on.
    void UseNativeGetter(int table_ref, std::string_view name, void* getter, const char* type);
    /// Pushes the overload set as a function and stores it under `name` in each table; records it
    /// among the members of `info`.
    void Publish(ClassInfo& info, std::string_view name, MethodInfo method, std::initializer_list<int> tables,
                 lua_CFunction dispatcher = DispatchMethod);
    /// The member of `info` to record under this name and kind: the last one when it is the same (a
    /// property's setter after its getter), else a new one. Null when members are not recorded.
    MemberInfo* Member(ClassInfo& info, std::string_view name, MemberInfo::Kind kind);
    void AddPreload(std::string dotted_name, const std::type_info* type, Builder builder);
    /// Gives a component class the member sets it has not received yet.
    void ApplyComponentMembers(ClassInfo& info);
    /// Runs a pending preload and pushes its class table.
    void BuildPreload(PreloadEntry& entry);
    static int PreloadLoader(lua_State* L);

    lua_State* L_;
    std::vector<std::string> modules_;
    std::deque<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::type_index, ClassInfo*> by_type_;
    std::unordered_map<const std::type_info*, const ClassInfo*> class_of_dynamic_type_;  // ClassFor's answers
    // The last of them: a run of pushes of one type (a message buffer each) compares one address.
    const std::type_info* last_dynamic_type_ = nullptr;
    const ClassInfo* last_class_ = nullptr;
    std::unordered_map<std::string, ClassInfo*> by_name_;
    std::vector<const ClassInfo*> placed_;
    std::deque<std::unique_ptr<PreloadEntry>> preloads_;
    std::unordered_map<std::type_index, PreloadEntry*> preload_by_type_;
    ClassInfo* fallback_ = nullptr;  // "Object": objects of no registered class
    std::vector<ComponentMembers> component_members_;
    int applying_component_set_ = -1;  // the set being applied now, for the members it adds
    bool record_members_ = false;
};

// ---- ClassBuilder members ----

template <class T>
template <class B>
ClassBuilder<T>& ClassBuilder<T>::Base() {
    static_assert(!std::is_void_v<T>, "a class with static members only has no base");
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "the base is a C++ base class of T");
    registry_.DeclareBase(info_, typeid(B));
    return *this;
}

template <class T>
template <class... F>
ClassBuilder<T>& ClassBuilder<T>::AddInstance(std::string_view name, MethodKind kind,
                                              std::initializer_list<int> tables, F&&... fns) {
    static_assert(!std::is_void_v<T>, "a class with static members only has no instance members");
    static_assert(sizeof...(F) > 0, "at least one signature");
    MethodInfo m;
    m.name = info_.name + "." + std::string(name);
    m.kind = kind;
    m.self_class = &info_;
    m.self_meta = info_.meta_identity;
    m.self_cast = &SelfCast<T>;
    (m.overloads.push_back(InstanceSignature<T>(std::forward<F>(fns))), ...);
    registry_.Publish(info_, name, std::move(m), tables, detail::InstanceDispatcher<T, F...>());
    return *this;
}

template <class T>
template <class... F>
ClassBuilder<T>& ClassBuilder<T>::AddStatic(std::string_view name, MethodKind kind, int table, F&&... fns) {
    static_assert(sizeof...(F) > 0, "at least one signature");
    MethodInfo m;
    m.name = info_.name + "." + std::string(name);
    m.kind = kind;
    (m.overloads.push_back(StaticSignature(std::forward<F>(fns))), ...);
    registry_.Publish(info_, name, std::move(m), {table}, detail::StaticDispatcher<F...>());
    return *this;
}

template <class T>
template <class... F>
ClassBuilder<T>& ClassBuilder<T>::Method(std::string_view name, F&&... overloads) {
    // In the instance table for obj:Op(...), and in the class table for Class.Op(obj, ...).
    return AddInstance(name, MethodKind::Method, {info_.methods, info_.class_table},
                       std::forward<F>(overloads)...);
}

template <class T>
template <class... F>
ClassBuilder<T>& ClassBuilder<T>::Static(std::string_view name, F&&... overloads) {
    return AddStatic(name, MethodKind::Static, info_.class_table, std::forward<F>(overloads)...);
}

template <class T>
template <class... F>
ClassBuilder<T>& ClassBuilder<T>::Constructor(F&&... factories) {
    return AddStatic("New", MethodKind::Constructor, info_.class_table, std::forward<F>(factories)...);
}

template <class T>
template <class G>
ClassBuilder<T>& ClassBuilder<T>::Property(std::string_view name, G getter) {
    return AddInstance(name, MethodKind::Getter, {info_.getters}, std::move(getter));
}

template <class T>
template <class G, class S>
ClassBuilder<T>& ClassBuilder<T>::Property(std::string_view name, G getter, S setter) {
    AddInstance(name, MethodKind::Getter, {info_.getters}, std::move(getter));
    return AddInstance(name, MethodKind::Setter, {info_.setters}, std::move(setter));
}

template <class T>
template <class G>
ClassBuilder<T>& ClassBuilder<T>::StaticProperty(std::string_view name, G getter) {
    AddStatic(name, MethodKind::StaticGetter, info_.static_getters, std::move(getter));
    if constexpr (detail::kNativeGetter<G>) {
        using R = std::invoke_result_t<const G&>;
        registry_.UseNativeGetter(info_.static_getters, name,
                                  reinterpret_cast<void*>(&detail::NativeGetter<G>),
                                  detail::kNativeGetterType<R>);
    }
    return *this;
}

template <class T>
template <class G, class S>
ClassBuilder<T>& ClassBuilder<T>::StaticProperty(std::string_view name, G getter, S setter) {
    StaticProperty(name, std::move(getter));
    return AddStatic(name, MethodKind::StaticSetter, info_.static_setters, std::move(setter));
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::Constant(std::string_view name, const Value& value) {
    PushValue(registry_.L(), value);
    registry_.SetField(info_.class_table, name);
    if (MemberInfo* m = registry_.Member(info_, name, MemberInfo::Kind::Constant)) m->constant = value;
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::Raw(std::string_view name, lua_CFunction fn) {
    lua_pushcfunction(registry_.L(), fn);
    registry_.SetField(info_.class_table, name);
    registry_.Member(info_, name, MemberInfo::Kind::Raw);
    return *this;
}

}  // namespace hollin::binding
