#include "binding/script_state.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "binding/base_scripts.h"
#include "binding/byte_array.h"
#include "binding/class_registry.h"
#include "binding/convert.h"
#include "binding/debug_events.h"
#include "binding/host_object.h"
#include "binding/lua_api.h"
#include "binding/native_module_files.h"
#include "binding/registry_keys.h"
#include "binding/script_error.h"
#include "binding/script_watchdog.h"
#include "binding/stack_guard.h"
#include "binding/state_observers.h"
#include "binding/vm_hooks.h"
#include "engine/base/log.h"
#include "engine/base/time.h"

namespace hollin::binding {

namespace {

// Works only in C closures whose first upvalue is the core as light userdata, as SetGlobalClosure,
// InstallSearchers and Start create them.
StateCore& CoreFromUpvalue(lua_State* L) {
    return *static_cast<StateCore*>(lua_touserdata(L, lua_upvalueindex(1)));
}

/// Runs a host sink from a C function; an exception becomes a script error raised after the catch.
template <class F>
int CallSink(lua_State* L, const char* what, F&& sink) {
    bool failed = false;
    try {
        sink();
    } catch (const std::exception& e) {
        detail::SetPendingError(std::string(what) + ": " + TextForScript(e));
        failed = true;
    }
    // A Lua error may jump past C++ destructors, so it is raised only once the try block and the
    // caught exception are finished with.
    if (failed) return detail::RaisePending(L, 1);
    return 0;
}

/// What the file reader gave for `name`, loaded as a chunk. The C++ work happens here; the callers
/// raise afterwards. Returns 0 with the chunk pushed, or an error status with a message pushed;
/// `found` tells a missing script from one that failed to read or compile.
int ReadAndLoad(lua_State* L, StateCore& core, const char* name, bool* found) {
    *found = false;
    std::optional<std::string> text;
    std::string failure;
    try {
        if (core.reader) text = core.reader(name);
    } catch (const std::exception& e) {
        failure = std::string("cannot read '") + name + "': " + e.what();
    }
    if (!failure.empty()) {
        *found = true;
        lua_pushlstring(L, failure.data(), failure.size());
        return LUA_ERRFILE;
    }
    if (!text) {
        const std::string message = std::string("cannot open ") + name + core.NotFoundDetail(name);
        lua_pushlstring(L, message.data(), message.size());
        return LUA_ERRFILE;
    }
    *found = true;
    const std::string chunk_name = std::string("@") + name;
    return luaL_loadbuffer(L, text->data(), text->size(), chunk_name.c_str());
}

int Print(lua_State* L) {
    StateCore& core = CoreFromUpvalue(L);
    detail::PushJoinedAsPrint(L, "print");
    size_t len = 0;
    const char* line = lua_tolstring(L, -1, &len);
    // The joined string stays on the stack during the call, which keeps the view valid for the
    // sink.
    return CallSink(L, "print", [&] { core.Print(std::string_view(line, len)); });
}

int LoadFile(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    bool found = false;
    if (ReadAndLoad(L, CoreFromUpvalue(L), name, &found) == 0) return 1;
    // Puts nil below the message, so the script receives nil, message, as from Lua's own loadfile.
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int DoFileGlobal(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    // Leaves just the name in slot 1, so that whatever lies above it after the call is the file's
    // results. A file that returns three values leaves the top at 4, and 4 - 1 = 3 are returned.
    lua_settop(L, 1);
    bool found = false;
    if (ReadAndLoad(L, CoreFromUpvalue(L), name, &found) != 0) return lua_error(L);
    detail::CallFromC(L, 0, LUA_MULTRET);  // the file may run dofile again
    return lua_gettop(L) - 1;
}

/// package.loaders entry: "a.b" is read as "a/b.lua".
int Searcher(lua_State* L) {
    const char* module = luaL_checkstring(L, 1);
    lua_pushstring(L, module);
    luaL_gsub(L, lua_tostring(L, -1), ".", "/");
    lua_pushliteral(L, ".lua");
    lua_concat(L, 2);
    const char* path = lua_tostring(L, -1);  // [module, dotted copy, path]
    bool found = false;
    const int status = ReadAndLoad(L, CoreFromUpvalue(L), path, &found);
    if (status == 0) return 1;
    if (!found) {
        const std::string detail = CoreFromUpvalue(L).NotFoundDetail(path);
        lua_pushfstring(L, "\n\tno script '%s' through the script loader%s", path, detail.c_str());
        return 1;
    }
    return luaL_error(L, "error loading module '%s':\n\t%s", module, lua_tostring(L, -1));
}

/// Installs require's searchers: package.preload first, then the reader.
void InstallSearchers(lua_State* L, StateCore* core) {
    HOLLIN_STACK_GUARD(L, 0);
    detail::RawGetField(L, LUA_GLOBALSINDEX, "package");
    detail::RawGetField(L, -1, "loaders");
    lua_rawgeti(L, -1, 1);  // the preload searcher
    lua_createtable(L, 2, 0);
    lua_insert(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pushlightuserdata(L, core);
    lua_pushcclosure(L, Searcher, 1);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -3, "loaders");
    lua_pop(L, 1);
    // Nothing reads the stock Lua path any more; empty it so that no script is misled by it. The
    // native searcher installed after these sets package.cpath.
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
}

void SetGlobalClosure(lua_State* L, StateCore* core, const char* name, lua_CFunction fn) {
    // The pointer is raw and owns nothing. That holds because Dispose closes the VM while
    // ScriptState still has its share of the core.
    lua_pushlightuserdata(L, core);
    lua_pushcclosure(L, fn, 1);
    lua_setglobal(L, name);
}

/// Reports an error from the base scripts' handlers and coroutines: report(message).
int ReportFromScript(lua_State* L) {
    StateCore& core = CoreFromUpvalue(L);
    size_t len = 0;
    const char* text = luaL_checklstring(L, 1, &len);
    if (lua_State* co = lua_tothread(L, 2)) detail::CoroutineFailed(L, co, 1, false);
    return CallSink(L, "error sink",
                    [&] { core.ReportError(ScriptError::FromHandlerText(std::string_view(text, len))); });
}

/// Walks a dotted path from the global table with ordinary indexing (metamethods run, hence the
/// protected call): lookup(path) -> value or nil.
int LookupPath(lua_State* L) {
    size_t len = 0;
    const char* path = luaL_checklstring(L, 1, &len);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    // For "Network.OnSocket" (length 16) the first step ends at 7 and reads "Network"; the second
    // starts at 8, ends at 16 and reads "OnSocket". Then start is 17 and the loop ends. A trailing
    // dot gives one more step, with an empty key.
    while (start <= len) {
        size_t end = start;
        while (end < len && path[end] != '.') ++end;
        const int t = lua_type(L, -1);
        // Only tables and userdata are indexed; another type, such as the nil of a missing step,
        // ends the walk with nil rather than an error. The final value is not tested here, so
        // callers check its type.
        if (t != LUA_TTABLE && t != LUA_TUSERDATA) {
            lua_pushnil(L);
            return 1;
        }
        lua_pushlstring(L, path + start, end - start);
        lua_gettable(L, -2);
        // Drops the parent, so one value remains on the stack however long the path is.
        lua_remove(L, -2);
        start = end + 1;
    }
    return 1;
}

}  // namespace

std::string StateCore::NotFoundDetail(std::string_view name) const {
    if (!searched) return {};
    std::string where;
    try {
        where = searched(name);
    } catch (const std::exception& e) {
        where = std::string("the search could not be described: ") + e.what();
    }
    return where.empty() ? std::string() : " (" + where + ")";
}

void StateCore::Print(std::string_view line) const {
    if (print) {
        print(line);
        return;
    }
    engine::Log::Print(line);
}

void StateCore::ReportError(const ScriptError& e) const {
    if (error) {
        error(e);
        return;
    }
    engine::Log::Error(e.what());
}

const std::shared_ptr<StateCore>& CoreOf(lua_State* L) {
    // The registry is shared by the coroutines of a state, so any of its threads finds the same
    // core. The reference returned is to ScriptState's own member; a holder that may outlive the
    // state must copy it.
    detail::PushRegistry(L, &detail::kCoreKey);
    auto* core = static_cast<std::shared_ptr<StateCore>*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!core) throw std::logic_error("this Lua state was not made by ScriptState");
    return *core;
}

ScriptState::ScriptState() : core_(std::make_shared<StateCore>()) {
    lua_State* L = luaL_newstate();
    if (!L) throw std::runtime_error("cannot create the Lua state");
    core_->L = L;
    core_->owner = this;
    try {
        Open(L);
    } catch (const std::exception&) {
        core_->L = nullptr;
        core_->owner = nullptr;
        lua_close(L);
        throw;
    }
    StateObservers::Opened(*this);
}

void ScriptState::Open(lua_State* L) {
    HOLLIN_STACK_GUARD(L, 0);
    luaL_openlibs(L);

    lua_pushlightuserdata(L, &core_);
    detail::SetRegistry(L, &detail::kCoreKey);
    lua_getglobal(L, "debug");
    lua_getfield(L, -1, "traceback");
    detail::SetRegistry(L, &detail::kTracebackKey);
    lua_pop(L, 1);
    lua_pushcfunction(L, detail::TracebackHandler);
    core_->traceback_handler = luaL_ref(L, LUA_REGISTRYINDEX);
    // The base scripts run their handlers under the built-ins, not under what a debugger puts in
    // their place for the game's scripts.
    lua_createtable(L, 0, 2);
    lua_getglobal(L, "xpcall");
    lua_setfield(L, -2, "xpcall");
    lua_getglobal(L, "coroutine");
    lua_getfield(L, -1, "resume");
    lua_setfield(L, -3, "resume");
    lua_pop(L, 1);
    detail::SetRegistry(L, &detail::kBuiltinsKey);

    hooks_ = std::make_unique<detail::VmHooks>(L);
    detail::InstallByteArray(L);
    detail::InstallHostObjects(L);
    registry_ = std::make_unique<ClassRegistry>(L);

    StateCore* core = core_.get();
    SetGlobalClosure(L, core, "print", Print);
    SetGlobalClosure(L, core, "loadfile", LoadFile);
    SetGlobalClosure(L, core, "dofile", DoFileGlobal);
    lua_pushcfunction(L, detail::IsNullFunction);
    lua_setglobal(L, "IsNull");
    InstallSearchers(L, core);
    detail::InstallNativeSearcher(L);
    detail::WatchStateIfEnabled(*hooks_);
}

ScriptState::~ScriptState() {
    // Runs before the members are destroyed, so registry_ is still alive while lua_close runs.
    Dispose();
}

void ScriptState::SetFileReader(FileReader reader) {
    core_->reader = std::move(reader);
}
void ScriptState::SetSearchDescription(SearchDescription describe) {
    core_->searched = std::move(describe);
}
void ScriptState::SetPrintSink(PrintSink sink) {
    core_->print = std::move(sink);
}
void ScriptState::SetErrorSink(ErrorSink sink) {
    core_->error = std::move(sink);
}

lua_State* ScriptState::L() const {
    if (!core_->L) throw std::logic_error("the script state has been disposed");
    return core_->L;
}

ClassRegistry& ScriptState::Registry() {
    // Called for its check alone: it throws once the state is disposed.
    L();
    return *registry_;
}

void ScriptState::Start() {
    if (started_) return;
    lua_State* L = this->L();
    detail::StackRestore restore(L);
    const std::string_view source = BaseScriptSource();
    if (luaL_loadbuffer(L, source.data(), source.size(), "@hollin/base.lua") != 0) {
        std::string message = lua_tostring(L, -1);
        throw ScriptError("base scripts: " + message);
    }
    // The native helpers the base scripts use.
    lua_createtable(L, 0, 5);
    detail::PushSafeCall(L);
    lua_setfield(L, -2, "safecall");
    detail::PushReportingHandler(L);
    lua_setfield(L, -2, "traceback");
    detail::PushRegistry(L, &detail::kBuiltinsKey);
    lua_getfield(L, -1, "xpcall");
    lua_setfield(L, -3, "xpcall");
    lua_getfield(L, -1, "resume");
    lua_setfield(L, -3, "resume");
    lua_pop(L, 1);
    lua_pushlightuserdata(L, core_.get());
    lua_pushcclosure(L, ReportFromScript, 1);
    lua_setfield(L, -2, "report");
    detail::ProtectedCall(L, 1, 1);
    base_api_ = TableRef::FromStack(L, -1);
    if (!base_api_) throw ScriptError("base scripts returned no table");
    // Scripts run before the pump's first update (the entry script, say) wait from the game time now.
    lua_getfield(L, -1, "pump");
    lua_getfield(L, -1, "set_time");
    lua_pushnumber(L, engine::Time::time());
    detail::ProtectedCall(L, 1, 0);
    lua_pop(L, 1);
    // The value types' metatables, so that host values reach scripts as full value types.
    const std::pair<const char*, const void*> metas[] = {{"Vector2", &detail::kVector2MetaKey},
                                                         {"Vector3", &detail::kVector3MetaKey},
                                                         {"Color", &detail::kColorMetaKey},
                                                         {"Quaternion", &detail::kQuaternionMetaKey}};
    for (const auto& [name, key] : metas) {
        lua_getfield(L, -1, name);
        detail::SetRegistry(L, key);
    }
    started_ = true;
}

std::vector<Value> ScriptState::DoFile(std::string_view name) {
    lua_State* L = this->L();
    detail::StackRestore restore(L);
    const std::string file(name);
    bool found = false;
    if (ReadAndLoad(L, *core_, file.c_str(), &found) != 0) {
        std::string message = lua_tostring(L, -1);
        throw ScriptError(message);
    }
    detail::ProtectedCall(L, 0, LUA_MULTRET);
    std::vector<Value> results;
    // The results lie above the saved top: with a top of 2 and three results they are slots 3 to
    // 5. They are converted before the guard drops them.
    for (int i = restore.top() + 1; i <= lua_gettop(L); ++i) results.push_back(ToValue(L, i));
    return results;
}

std::vector<Value> ScriptState::DoString(std::string_view code, std::string_view chunk_name) {
    lua_State* L = this->L();
    detail::StackRestore restore(L);
    const std::string name(chunk_name);
    if (luaL_loadbuffer(L, code.data(), code.size(), name.c_str()) != 0) {
        std::string message = lua_tostring(L, -1);
        throw ScriptError(message);
    }
    detail::ProtectedCall(L, 0, LUA_MULTRET);
    std::vector<Value> results;
    for (int i = restore.top() + 1; i <= lua_gettop(L); ++i) results.push_back(ToValue(L, i));
    return results;
}

namespace {
/// Pushes the value at a dotted path, nil when any step fails.
void PushPath(lua_State* L, std::string_view path) {
    lua_pushcfunction(L, LookupPath);
    lua_pushlstring(L, path.data(), path.size());
    // An error from a metamethod on the path ends here; its message is replaced by nil, which the
    // callers turn into an empty handle.
    if (lua_pcall(L, 1, 1, 0) != 0) {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}
}  // namespace

FunctionRef ScriptState::GetFunction(std::string_view dotted_path) const {
    // Tested here because L() would throw; a look-up in a disposed state gives an empty handle
    // instead.
    if (!IsOpen()) return {};
    lua_State* L = core_->L;
    detail::StackRestore restore(L);
    PushPath(L, dotted_path);
    return FunctionRef::FromStack(L, -1);
}

TableRef ScriptState::GetTable(std::string_view dotted_path) const {
    if (!IsOpen()) return {};
    lua_State* L = core_->L;
    detail::StackRestore restore(L);
    PushPath(L, dotted_path);
    return TableRef::FromStack(L, -1);
}

std::optional<std::vector<Value>> ScriptState::CallFunction(std::string_view dotted_path,
                                                            std::span<const Value> args) {
    FunctionRef fn = GetFunction(dotted_path);
    // This covers a missing step, a value that is not a function and a disposed state alike.
    if (!fn) {
        engine::Log::Warning(fmt::format("Lua function {} not exists", dotted_path));
        return std::nullopt;
    }
    return fn.CallValues(args);
}

void ScriptState::Collect() {
    lua_gc(L(), LUA_GCCOLLECT, 0);
}

void ScriptState::Dispose() {
    lua_State* L = core_->L;
    if (!L) return;
    StateObservers::Closing(*this);
    // Handles test L; clearing it first keeps the finalisers that run inside lua_close (a host
    // callback holding a handle, say) from touching the closing VM.
    core_->L = nullptr;
    core_->owner = nullptr;
    base_api_.Release();
    lua_close(L);
    ClassRegistry::ForgetState(L);  // a later state may open at the same address
    hooks_.reset();
}

void ScriptState::ReportError(const ScriptError& error) const {
    // The sink belongs to the core, so errors can still be reported after Dispose.
    core_->ReportError(error);
}

}  // namespace hollin::binding
