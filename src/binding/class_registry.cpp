/*
 * Keeps, for one Lua state, the tables and metatables through which scripts see C++ classes.
 * Define creates a class's tables and places it in the open module, Publish puts member closures
 * into them, and Link chains a derived class's tables to its base's, so inherited members are
 * found by Lua's own __index lookup. ClassFor chooses the class of an object being pushed and
 * builds a lazily registered class when its type first turns up. Lua closures hold raw pointers to
 * the registry and its ClassInfo records, so the registry has to outlive every script call that
 * can reach them.
 */
#include "binding/class_registry.h"

#include <stdexcept>

#include "binding/host_object.h"
#include "binding/registry_keys.h"
#include "binding/stack_guard.h"
#include "engine/base/process_local.h"

namespace hollin::binding {

namespace {

// The __index/__newindex closures of instances and class tables. Written in Lua so that LuaJIT
// compiles member lookup into the caller's trace. No tail calls: error positions name the script.
constexpr std::string_view kAccessorFactories = R"lua(
local F = {}
-- LuaJIT's FFI, for native getters; nil on PUC Lua.
local ffi = jit and package.preload.ffi and require("ffi")
function F.native(fallback, address, ctype)
  if ffi == nil or not jit.status() then return fallback end
  return ffi.cast(ctype, address)
end
function F.index(methods, getters, missing)
  return function(o, k)
    local m = methods[k]
    if m ~= nil then return m end
    local g = getters[k]
    if g ~= nil then local v = g(o) return v end
    local v = missing(o, k)
    return v
  end
end
function F.newindex(setters, missing)
  return function(o, k, v)
    local s = setters[k]
    if s ~= nil then s(o, v) return end
    missing(o, k, v)
  end
end
function F.static_index(getters, super)
  return function(t, k)
    local g = getters[k]
    if g ~= nil then local v = g() return v end
    local b = super[1]
    if b ~= nil then local v = b[k] return v end
    return nil
  end
end
function F.static_newindex(setters, missing)
  return function(t, k, v)
    local s = setters[k]
    if s ~= nil then s(v) return end
    missing(t, k, v)
  end
end
return F
)lua";

// Works only in functions pushed by PushClosure, which stores the class as upvalue 1. The pointer
// stays good while the class list grows, because each ClassInfo is allocated on its own.
const ClassInfo& UpvalueClass(lua_State* L) {
    return *static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The type is tested first because lua_tostring would turn a number key into a string in place. A
// key that is not a string is shown by its type, so o[5] reports 'number'.
const char* KeyText(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : luaL_typename(L, index);
}

/// Whether registry table `ref`[key at index] is set, following __index tables.
bool HasField(lua_State* L, int ref, int key_index) {
    // This push shifts relative indices, so key_index has to be an absolute stack position, as the
    // 2 passed by the callers is.
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushvalue(L, key_index);
    // lua_gettable honours __index, so a getter inherited through Link counts too; a raw read
    // would see only the class's own.
    lua_gettable(L, -2);
    const bool has = !lua_isnil(L, -1);
    lua_pop(L, 2);
    return has;
}

// The fallbacks the accessor closures call; (object or class table, key[, value]). Plain C frames.
int MissingIndex(lua_State* L) {
    // Reached when neither the methods nor the getters have the key. A live object gives nil, as a
    // plain Lua table would, while an object whose reference has become empty raises an error.
    const ClassInfo& cls = UpvalueClass(L);
    HostBox* box = ToHostBox(L, 1);
    if (box && !box->ref) {
        // Level 0 is this function, level 1 the accessor closure and level 2 the script that
        // indexed the object. The position is pushed first so that the concatenation puts it
        // before the message.
        luaL_where(L, 2);
        lua_pushfstring(L, "attempt to index a destroyed %s object (field '%s')", cls.name.c_str(),
                        KeyText(L, 2));
        lua_concat(L, 2);
        return lua_error(L);
    }
    lua_pushnil(L);
    return 1;
}

int MissingNewIndex(lua_State* L) {
    const ClassInfo& cls = UpvalueClass(L);
    HostBox* box = ToHostBox(L, 1);
    // The position goes under whichever message is chosen below. HasField leaves the stack as it
    // found it, so the two strings are still adjacent for lua_concat. The setters have already
    // been searched in vain, which is why finding a getter here means the property is read-only.
    luaL_where(L, 2);
    if (box && !box->ref)
        lua_pushfstring(L, "attempt to set field '%s' of a destroyed %s object", KeyText(L, 2),
                        cls.name.c_str());
    else if (HasField(L, cls.getters, 2))
        lua_pushfstring(L, "property '%s' of %s is read-only", KeyText(L, 2), cls.name.c_str());
    else
        lua_pushfstring(L, "%s has no property '%s'", cls.name.c_str(), KeyText(L, 2));
    lua_concat(L, 2);
    return lua_error(L);
}

// Runs when a class table has no such field yet and no static setter matches. Assigning to a
// static getter's name is refused, because a raw field of that name would hide the getter from
// then on.
int MissingStaticNewIndex(lua_State* L) {
    const ClassInfo& cls = UpvalueClass(L);
    if (HasField(L, cls.static_getters, 2)) {
        luaL_where(L, 2);
        lua_pushfstring(L, "property '%s' of %s is read-only", KeyText(L, 2), cls.name.c_str());
        lua_concat(L, 2);
        return lua_error(L);
    }
    // Scripts may add their own fields to class tables.
    lua_settop(L, 3);
    // A raw write, since an ordinary one would come back here through __newindex. Once the field
    // exists, later reads and writes of it go straight to the table.
    lua_rawset(L, 1);
    return 0;
}

int CollectMethod(lua_State* L) {
    // Lua owns and frees the userdata's memory, so only the destructor is run; a delete would free
    // it twice.
    static_cast<MethodInfo*>(lua_touserdata(L, 1))->~MethodInfo();
    return 0;
}

// Pops the value on top and returns the integer that finds it again. The reference also keeps the
// value from being collected until it is released.
int NewRef(lua_State* L) {
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

/// Calls factory `name` with the `nargs` values on top; leaves the closure.
void CallFactory(lua_State* L, const char* name, int nargs) {
    detail::PushRegistry(L, &detail::kAccessorFactoryKey);
    lua_getfield(L, -1, name);
    lua_remove(L, -2);
    // The function has to lie below its arguments. With nargs 3 the stack is a b c f at this
    // point, and inserting at -4 makes it f a b c.
    lua_insert(L, -(nargs + 1));
    lua_call(L, nargs, 1);
}

// The const_cast is needed only because Lua stores a plain void pointer; UpvalueClass hands the
// class back as const.
void PushClosure(lua_State* L, lua_CFunction fn, const ClassInfo* info) {
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(info));
    lua_pushcclosure(L, fn, 1);
}

}  // namespace

namespace {
bool& RecordMembersSetting() {
    static engine::ProcessLocal<bool> on{engine::ProcessState::Stage::Binding};
    return *on;
}
}  // namespace

namespace {
// The registry that Of found last, for its state's main thread: every push of a host object asks Of, and
// this spares it the registry look-up. Set by the registry's constructor, so a newer registry of the same
// state replaces an older one; cleared by its destructor, so it never outlives its registry.
thread_local ClassRegistry* t_last_registry = nullptr;
}  // namespace

// Each entry is allocated on its own, because the loader closure and the by-type map keep its raw
// address while the list grows. building marks a build in progress, and built a builder that has
// returned.
struct ClassRegistry::PreloadEntry {
    std::string name;    // "Engine.MeshRenderer"
    std::string module;  // "Engine"
    const std::type_info* type = nullptr;
    Builder build;
    bool built = false;
    bool building = false;
};

// The order matters: Define calls CallFactory, so the accessor factories have to be in the Lua
// registry before the fallback class is made. The member-recording setting is copied here, so
// changing it later does not affect this registry.
ClassRegistry::ClassRegistry(lua_State* L) : L_(L), record_members_(RecordMembersSetting()) {
    HOLLIN_STACK_GUARD(L, 0);
    lua_pushlightuserdata(L, this);
    detail::SetRegistry(L, &detail::kClassRegistryKey);

    // The metatable for method userdata. Its __gc runs the C++ destructor, without which whatever
    // a MethodInfo owns would leak on collection.
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, CollectMethod);
    lua_setfield(L, -2, "__gc");
    detail::SetRegistry(L, &detail::kMethodMetaKey);

    if (luaL_loadbuffer(L, kAccessorFactories.data(), kAccessorFactories.size(), "=(binding)") != 0 ||
        lua_pcall(L, 0, 1, 0) != 0) {
        // Copied before the pop, because Lua may collect the string once it is off the stack.
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        throw std::logic_error("accessor factories: " + message);
    }
    detail::SetRegistry(L, &detail::kAccessorFactoryKey);

    // fallback_ is still null while this call runs, which is how Define knows to leave this class
    // unplaced. It gets its tables and its entry by type, but no qualified name.
    fallback_ = &Define("Object", &typeid(engine::Object));
    // Set last, after everything that can throw: a constructor that fails runs no destructor to
    // clear the pointer.
    t_last_registry = this;
}

ClassRegistry::~ClassRegistry() {
    if (t_last_registry == this) t_last_registry = nullptr;
}

// The cache is matched by the state's address. Once a state is closed, a new one may be allocated
// at the same address and would otherwise be answered with the old registry.
void ClassRegistry::ForgetState(lua_State* L) {
    if (t_last_registry && t_last_registry->L_ == L) t_last_registry = nullptr;
}

ClassRegistry& ClassRegistry::Of(lua_State* L) {
    if (t_last_registry && t_last_registry->L_ == L) return *t_last_registry;
    // Coroutines take this path on each call, since their lua_State differs from the registry's
    // main one. They share the Lua registry table with the main thread, so the look-up still finds
    // the same object.
    detail::PushRegistry(L, &detail::kClassRegistryKey);
    auto* registry = static_cast<ClassRegistry*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!registry) throw std::logic_error("this Lua state has no class registry");
    // Only a main thread is kept: a coroutine's address may be reused by another state's thread.
    if (registry->L_ == L) t_last_registry = registry;
    return *registry;
}

// Names nest: with "Engine" open, "UI" opens "Engine.UI". An empty name opens the current module
// again, so each call adds one entry that needs its own EndModule.
void ClassRegistry::BeginModule(std::string_view name) {
    const std::string& current = CurrentModule();
    std::string path = current.empty() ? std::string(name)
                       : name.empty()  ? current
                                       : current + "." + std::string(name);
    // Done before the path is recorded, so a path that runs into a non-table value throws and
    // leaves the open modules unchanged. It also creates the tables of modules that stay empty.
    PushModule(path);
    lua_pop(L_, 1);
    modules_.push_back(std::move(path));
}

void ClassRegistry::EndModule() {
    if (modules_.empty()) throw std::logic_error("EndModule without an open module");
    modules_.pop_back();
}

// The static empty string lets the global scope be returned by reference as well. The reference is
// good only until a module is opened or closed.
const std::string& ClassRegistry::CurrentModule() const {
    static const std::string kGlobal;
    return modules_.empty() ? kGlobal : modules_.back();
}

// Leaves the module's table on the stack, creating missing tables on the way; an empty path leaves
// the globals table. For "Engine.UI" the first pass reads characters 0 to 5 and moves start to 7,
// and the second reads "UI" and moves it to 10, which ends the loop.
void ClassRegistry::PushModule(const std::string& path) {
    lua_pushvalue(L_, LUA_GLOBALSINDEX);
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('.', start);
        if (end == std::string::npos) end = path.size();
        lua_pushlstring(L_, path.data() + start, end - start);
        // Raw access keeps a metatable on the globals table, or on a module, from running script
        // code or supplying a value from elsewhere.
        lua_rawget(L_, -2);
        if (lua_isnil(L_, -1)) {
            lua_pop(L_, 1);
            lua_newtable(L_);
            lua_pushlstring(L_, path.data() + start, end - start);
            // A second copy is pushed because the raw set consumes one, and the new table has to
            // remain as the parent of the next path segment.
            lua_pushvalue(L_, -2);
            lua_rawset(L_, -4);
        } else if (!lua_istable(L_, -1)) {
            // Drops the offending value and its parent, so the stack is balanced when the
            // exception leaves.
            lua_pop(L_, 2);
            throw std::logic_error("module path '" + path + "' runs into a value that is not a table");
        }
        // Removes the parent from beneath the child, so one table is on the stack after every
        // pass.
        lua_remove(L_, -2);
        start = end + 1;
    }
}

// There are three outcomes: a name already known returns its class for more members, the type of
// the unplaced fallback class gives that class its name, and anything else creates a new class. A
// null type means a class with static members only, which cannot be found by type.
ClassInfo& ClassRegistry::Define(std::string_view name, const std::type_info* type) {
    HOLLIN_STACK_GUARD(L_, 0);
    const std::string& module = CurrentModule();
    const std::string qualified = module.empty() ? std::string(name) : module + "." + std::string(name);
    if (auto it = by_name_.find(qualified); it != by_name_.end()) {
        ClassInfo& existing = *it->second;
        // Reopening adds members; a class with static members only cannot become an instance class.
        if (type && (!existing.type || *type != *existing.type))
            throw std::logic_error("class " + qualified + " is registered with another C++ type");
        return existing;
    }
    ClassInfo* info = nullptr;
    if (type) {
        if (auto it = by_type_.find(*type); it != by_type_.end()) {
            // One C++ type has one class. Registering it under a second qualified name throws,
            // since an object pushed to Lua could not have both metatables.
            if (!it->second->qualified.empty())
                throw std::logic_error("the C++ type of " + qualified + " is already registered as " +
                                       it->second->qualified);
            info = it->second;  // the unplaced fallback class, now given its place
            // The closures made for the fallback hold the ClassInfo pointer and not its name, so
            // their error messages use the new name from here on.
            info->name = std::string(name);
        }
    }
    if (!info) {
        // Owned through a pointer so that the address given to Lua closures and metatables
        // survives growth of the list.
        classes_.push_back(std::make_unique<ClassInfo>());
        info = classes_.back().get();
        info->name = std::string(name);
        info->type = type;
        lua_State* L = L_;
        // These tables start empty and are captured by the accessor closures below. Members added
        // or linked later are therefore seen without rebuilding the closures.
        for (int* ref : {&info->methods, &info->getters, &info->setters, &info->static_getters,
                         &info->static_setters, &info->super}) {
            lua_newtable(L);
            *ref = NewRef(L);
        }
        // The class table, with static properties and base fallback.
        lua_newtable(L);
        lua_createtable(L, 0, 2);
        lua_rawgeti(L, LUA_REGISTRYINDEX, info->static_getters);
        // super is a one-slot box, empty for now. The closure captures the box, so Link can supply
        // the base's class table later by filling slot 1.
        lua_rawgeti(L, LUA_REGISTRYINDEX, info->super);
        CallFactory(L, "static_index", 2);
        lua_setfield(L, -2, "__index");
        lua_rawgeti(L, LUA_REGISTRYINDEX, info->static_setters);
        PushClosure(L, MissingStaticNewIndex, info);
        CallFactory(L, "static_newindex", 2);
        lua_setfield(L, -2, "__newindex");
        lua_setmetatable(L, -2);
        // Taking the reference pops the class table, leaving the stack empty for the instance
        // metatable.
        info->class_table = NewRef(L);
        // The instance metatable.
        lua_createtable(L, 0, 6);
        lua_rawgeti(L, LUA_REGISTRYINDEX, info->methods);
        lua_rawgeti(L, LUA_REGISTRYINDEX, info->getters);
        PushClosure(L, MissingIndex, info);
        CallFactory(L, "index", 3);
        lua_setfield(L, -2, "__index");
        lua_rawgeti(L, LUA_REGISTRYINDEX, info->setters);
        PushClosure(L, MissingNewIndex, info);
        CallFactory(L, "newindex", 2);
        lua_setfield(L, -2, "__newindex");
        // The class pointer is stored under an address used as the key, so it cannot clash with a
        // string key such as "__index".
        lua_pushlightuserdata(L, &detail::kClassInfoKey);
        lua_pushlightuserdata(L, info);
        lua_rawset(L, -3);
        detail::SetSharedObjectMetamethods(L);
        // Has to be read before NewRef pops the table. The address stays valid for comparison
        // because the reference in meta keeps the table alive.
        info->meta_identity = lua_topointer(L, -1);
        info->meta = NewRef(L);
        if (type) by_type_[*type] = info;
    }
    // Placing it in its module. The fallback class is made (by the constructor) before any module
    // exists and stays unplaced until a module registers engine::Object itself.
    if (fallback_ != nullptr) {
        if (info->qualified.empty()) placed_.push_back(info);
        info->qualified = qualified;
        // By now info is either new or the fallback being claimed; a known name returned earlier.
        // So this never replaces another class under the same name.
        by_name_[qualified] = info;
        PushModule(module);
        lua_pushlstring(L_, info->name.data(), info->name.size());
        lua_rawgeti(L_, LUA_REGISTRYINDEX, info->class_table);
        // A raw set puts the class table into its module under the short name, replacing whatever
        // value was there without calling a metamethod.
        lua_rawset(L_, -3);
        lua_pop(L_, 1);
    }
    // Classes that named this one as their base before it existed.
    if (type) {
        for (auto& c : classes_)
            if (c->base_type && *c->base_type == *type && !c->base) Link(*c, *info);
    }
    return *info;
}

// The base need not be registered yet. Its type is remembered, and Define makes the link when the
// base arrives, so classes can be registered in any order. Declaring the same base again does
// nothing, while a different one throws.
void ClassRegistry::DeclareBase(ClassInfo& info, const std::type_info& base) {
    if (info.base_type) {
        if (*info.base_type != base)
            throw std::logic_error("class " + info.qualified + " already has a base");
        return;
    }
    info.base_type = &base;
    if (auto it = by_type_.find(base); it != by_type_.end()) Link(info, *it->second);
}

void ClassRegistry::Link(ClassInfo& derived, ClassInfo& base) {
    // A cycle would make the __index chains endless, so it is refused before any table is touched.
    if (base.IsA(&derived)) throw std::logic_error("class " + derived.qualified + " would be its own base");
    HOLLIN_STACK_GUARD(L_, 0);
    derived.base = &base;
    const std::pair<int, int> chains[] = {{derived.methods, base.methods},
                                          {derived.getters, base.getters},
                                          {derived.setters, base.setters},
                                          {derived.static_getters, base.static_getters},
                                          {derived.static_setters, base.static_setters}};
    // Each table gets a metatable whose __index is the base's table of the same kind, and that
    // table may itself be linked further up. With C derived from B and B from A, a getter of A is
    // found from C in two steps. Since tables are chained and not copied, members added to a base
    // afterwards are inherited too.
    for (const auto& [d, b] : chains) {
        lua_rawgeti(L_, LUA_REGISTRYINDEX, d);
        lua_createtable(L_, 0, 1);
        lua_rawgeti(L_, LUA_REGISTRYINDEX, b);
        lua_setfield(L_, -2, "__index");
        lua_setmetatable(L_, -2);
        lua_pop(L_, 1);
    }
    // Plain static members live in the class table itself, not in the five chained tables, so they
    // are inherited through this slot, which the static_index closure reads.
    lua_rawgeti(L_, LUA_REGISTRYINDEX, derived.super);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, base.class_table);
    lua_rawseti(L_, -2, 1);
    lua_pop(L_, 1);
}

// Expects the value on top of the stack and pops it. An entry already under that name is replaced
// in this table, while a base's entry is only hidden.
void ClassRegistry::SetField(int table_ref, std::string_view name) {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, table_ref);
    lua_pushlstring(L_, name.data(), name.size());
    // The value now lies third from the top, under the table and the name.
    lua_pushvalue(L_, -3);
    lua_rawset(L_, -3);
    lua_pop(L_, 2);
}

// Publish has to have put the getter into this same table first: the raw read does not look in
// base classes. The "native" factory returns that closure unchanged when there is no FFI or the
// JIT is off, and otherwise the address cast to the given C type. The choice is made once, here.
void ClassRegistry::UseNativeGetter(int table_ref, std::string_view name, void* getter, const char* type) {
    HOLLIN_STACK_GUARD(L_, 0);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, table_ref);
    lua_pushlstring(L_, name.data(), name.size());
    lua_rawget(L_, -2);  // the getter's closure: what serves where no native call can
    lua_pushlightuserdata(L_, getter);
    lua_pushstring(L_, type);
    CallFactory(L_, "native", 3);
    // Drops the table from beneath the result, so SetField finds the chosen getter on top and the
    // stack ends balanced.
    lua_remove(L_, -2);
    SetField(table_ref, name);
}

void ClassRegistry::Publish(ClassInfo& info, std::string_view name, MethodInfo method,
                            std::initializer_list<int> tables, lua_CFunction dispatcher) {
    HOLLIN_STACK_GUARD(L_, 0);
    // Read before method is moved from on the next line.
    const MethodKind kind = method.kind;
    PushMethod(L_, std::move(method), dispatcher);
    for (int table : tables) {
        // SetField consumes the value it stores, so each table gets a copy, and one closure serves
        // under the name in all of them.
        lua_pushvalue(L_, -1);
        SetField(table, name);
    }
    if (!record_members_) {
        lua_pop(L_, 1);
        return;
    }
    // The overload set lives in the closure's upvalue. A class table may let go of the closure (a
    // native getter takes a static getter's place), so the registry holds it as long as the state
    // lives, as the record of the members does.
    lua_getupvalue(L_, -1, 1);
    // The pointer outlives the pop below because the closure still holds the userdata as its
    // upvalue.
    const auto* published = static_cast<const MethodInfo*>(lua_touserdata(L_, -1));
    lua_pop(L_, 1);
    luaL_ref(L_, LUA_REGISTRYINDEX);
    using K = MemberInfo::Kind;
    const bool setter = kind == MethodKind::Setter || kind == MethodKind::StaticSetter;
    K member = K::Method;
    switch (kind) {
        case MethodKind::Getter:
        case MethodKind::Setter:
            member = K::Property;
            break;
        case MethodKind::StaticGetter:
        case MethodKind::StaticSetter:
            member = K::StaticProperty;
            break;
        case MethodKind::Static:
            member = K::Static;
            break;
        case MethodKind::Constructor:
            member = K::Constructor;
            break;
        default:
            break;
    }
    // Never null here, since recording is known to be on. A getter followed directly by its setter
    // shares one Property record, with the getter under method and the setter under setter.
    MemberInfo* m = Member(info, name, member);
    (setter ? m->setter : m->method) = published;
}

// The result points into a growing vector, so it is valid only until the next member is added to
// the class. It is null when members are not recorded.
MemberInfo* ClassRegistry::Member(ClassInfo& info, std::string_view name, MemberInfo::Kind kind) {
    if (!record_members_) return nullptr;
    // Only the latest record is compared. Getter x then setter x give one record, but getter x,
    // getter y, setter x give three.
    if (!info.members.empty() && info.members.back().name == name && info.members.back().kind == kind)
        return &info.members.back();
    MemberInfo m;
    m.name = std::string(name);
    m.kind = kind;
    // Notes which component member set is being applied, so a record can be told from one the
    // class registered by itself.
    m.component_set = applying_component_set_;
    info.members.push_back(std::move(m));
    return &info.members.back();
}

void ClassRegistry::RecordMembers(bool on) {
    // Registries copy the setting when they are constructed, so this affects only those made
    // afterwards.
    RecordMembersSetting() = on;
}

bool ClassRegistry::RecordsMembers() {
    return RecordMembersSetting();
}

void ClassRegistry::AddComponentMembers(ComponentMembers add) {
    // Stored before it is applied, because ApplyComponentMembers works from the list and each
    // class's count of sets already received.
    component_members_.push_back(std::move(add));
    // By index: a member set may register classes, which grows the list.
    for (std::size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i]->component) ApplyComponentMembers(*classes_[i]);
}

// Brings a class up to date with the member sets: with three sets listed and a count of 1, it
// applies those at index 1 and 2. A second call finds nothing left to do.
void ClassRegistry::ApplyComponentMembers(ClassInfo& info) {
    // Counted before each set runs, so a set that registers classes of its own cannot apply twice.
    while (info.component_members < component_members_.size()) {
        const std::size_t i = info.component_members++;
        ClassBuilder<engine::Component> builder(*this, info);
        const ComponentMembers add = component_members_[i];  // a copy: the list may grow meanwhile
        // Saved and put back because a set may register another component class, whose own sets
        // are applied inside this call with other indices.
        const int outer = applying_component_set_;
        applying_component_set_ = static_cast<int>(i);
        add(builder);
        applying_component_set_ = outer;
    }
}

// Can return the fallback class when asked for engine::Object, so a caller that wants a more
// specific class has to test for it, as ClassFor does.
const ClassInfo* ClassRegistry::Find(const std::type_info& type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

// A linear search, because enumerations are matched by their own type field and not through the
// by-type map.
const ClassInfo* ClassRegistry::FindEnumeration(const std::type_info& type) const {
    for (const auto& c : classes_)
        if (c->enumeration && *c->enumeration == type) return c.get();
    return nullptr;
}

// Finds lazy classes only after they have been built, since Define is what fills this map.
const ClassInfo* ClassRegistry::FindQualified(std::string_view qualified) const {
    auto it = by_name_.find(std::string(qualified));
    return it == by_name_.end() ? nullptr : it->second;
}

// Lists every lazy class in the order added, whether or not it has been built since.
std::vector<std::string> ClassRegistry::PreloadNames() const {
    std::vector<std::string> names;
    names.reserve(preloads_.size());
    for (const auto& entry : preloads_) names.push_back(entry->name);
    return names;
}

// Tries the object's own type, registered or lazy, then the hint in the same way, and then the
// fallback. An object of an unregistered derived type passed with a registered base as hint
// therefore gets the base's class.
const ClassInfo& ClassRegistry::ClassFor(engine::Object& object, const std::type_info& hint) {
    // Every push of an object asks this: a dynamic type met before is found by the address of its
    // type_info, without hashing its name.
    const std::type_info& dynamic = typeid(object);
    // One type can have several type_info addresses in a program. A miss here or in the map costs
    // only the slower search by type below.
    if (&dynamic == last_dynamic_type_) return *last_class_;
    if (const auto it = class_of_dynamic_type_.find(&dynamic); it != class_of_dynamic_type_.end()) {
        last_dynamic_type_ = &dynamic;
        last_class_ = it->second;
        return *it->second;
    }
    for (const std::type_info* type : {&dynamic, &hint}) {
        // The fallback is passed over so that a lazy class or the hint gets its turn first. An
        // answer found through the hint is not kept, because another call may bring another hint
        // and the type itself may be registered later.
        if (const ClassInfo* c = Find(*type); c && c != fallback_) {
            // A registered type keeps its class; only the answer for the object's own type is kept.
            if (type == &dynamic) class_of_dynamic_type_.emplace(&dynamic, c);
            return *c;
        }
        // The built test keeps a builder that has already run, but did not register this type,
        // from being run on every push.
        if (auto it = preload_by_type_.find(*type); it != preload_by_type_.end() && !it->second->built) {
            BuildPreload(*it->second);
            // BuildPreload leaves the class table on the stack for require; only the ClassInfo is
            // wanted here.
            lua_pop(L_, 1);
            if (const ClassInfo* c = Find(*type)) return *c;
        }
    }
    return *fallback_;
}

// Registers only a loader; the builder runs on the first require of the name or the first push of
// an object of the type.
void ClassRegistry::AddPreload(std::string dotted_name, const std::type_info* type, Builder builder) {
    HOLLIN_STACK_GUARD(L_, 0);
    auto entry = std::make_unique<PreloadEntry>();
    const size_t dot = dotted_name.rfind('.');
    // Taken before dotted_name is moved from. "Engine.MeshRenderer" has its last dot at 6 and
    // gives "Engine"; a name with no dot belongs to the global scope.
    entry->module = dot == std::string::npos ? std::string() : dotted_name.substr(0, dot);
    entry->name = std::move(dotted_name);
    entry->type = type;
    entry->build = std::move(builder);
    PreloadEntry* raw = entry.get();
    preloads_.push_back(std::move(entry));
    // Without a type the class can be reached by name only. If two entries share a type, the later
    // one is used for pushes.
    if (type) preload_by_type_[*type] = raw;

    detail::RawGetField(L_, LUA_GLOBALSINDEX, "package");
    if (!lua_istable(L_, -1)) {
        lua_pop(L_, 1);
        throw std::logic_error("no package table for the lazy class " + raw->name);
    }
    detail::RawGetField(L_, -1, "preload");
    if (!lua_istable(L_, -1)) {
        lua_pop(L_, 2);
        throw std::logic_error("no package.preload table for the lazy class " + raw->name);
    }
    lua_pushlstring(L_, raw->name.data(), raw->name.size());
    lua_pushlightuserdata(L_, raw);
    lua_pushlightuserdata(L_, this);
    // require finds this closure in package.preload. It carries the entry and the registry as raw
    // pointers, so both have to outlive it.
    lua_pushcclosure(L_, PreloadLoader, 2);
    lua_rawset(L_, -3);
    lua_pop(L_, 2);
}

// Leaves the class table on the registry's stack. The builder is skipped once it has completed, so
// later calls only look the class up.
void ClassRegistry::BuildPreload(PreloadEntry& entry) {
    if (!entry.built) {
        // Catches a builder that comes back to its own class, directly or through other lazy
        // classes, which would otherwise recurse without end.
        if (entry.building) throw std::logic_error("the lazy class " + entry.name + " requires itself");
        // A lazy build can start while other modules are open. The guard puts the open modules
        // back and clears building even when the builder throws, so a failed build does not look
        // like a running one afterwards.
        struct ModuleScope {
            ClassRegistry& r;
            std::vector<std::string> saved;
            PreloadEntry& e;
            ~ModuleScope() {
                r.modules_ = std::move(saved);
                e.building = false;
            }
        } scope{*this, std::move(modules_), entry};
        // Gives the moved-from vector a known empty state. If "Game" were still open, the module
        // "Engine" would become "Game.Engine" and the look-up by name below would fail.
        modules_.clear();
        entry.building = true;
        BeginModule(entry.module);
        entry.build(*this);
        // Reached only when the builder returns, so an entry whose builder threw counts as unbuilt
        // and is tried again on the next request.
        entry.built = true;
    }
    // Checks that the builder registered the class under the exact name it was announced with,
    // module included.
    const ClassInfo* cls = FindQualified(entry.name);
    if (!cls) throw std::logic_error("the lazy class " + entry.name + " registered no class of that name");
    lua_rawgeti(L_, LUA_REGISTRYINDEX, cls->class_table);
    // Later requires find it loaded, whichever way it was first built.
    detail::PushLoaded(L_);
    // Stored by hand because a build begun by pushing an object does not pass through require,
    // which would otherwise record the result itself.
    lua_pushlstring(L_, entry.name.data(), entry.name.size());
    lua_pushvalue(L_, -3);
    lua_rawset(L_, -3);
    lua_pop(L_, 1);
}

int ClassRegistry::PreloadLoader(lua_State* L) {
    auto* entry = static_cast<PreloadEntry*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto* registry = static_cast<ClassRegistry*>(lua_touserdata(L, lua_upvalueindex(2)));
    // The error is raised after the handler has ended. lua_error may leave by longjmp, which skips
    // C++ cleanup, so the exception object has to be gone before that.
    bool failed = false;
    try {
        registry->BuildPreload(*entry);
    } catch (const std::exception& e) {
        detail::SetPendingError(e.what());
        failed = true;
    }
    if (failed) return detail::RaisePending(L, 1);
    return 1;
}

}  // namespace hollin::binding
