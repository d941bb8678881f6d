#pragma once
// ScriptState: one Lua VM and what the host does with it.
//
// Creating a state opens the standard libraries and installs the host's globals:
//   print      writes its line to the print sink (the engine log's print lines until one is set);
//   require    finds modules in package.preload, then through the file reader ("a.b" is read as
//              "a/b.lua"), then as native modules along package.cpath (native_module_files.h); the
//              disk searchers of stock Lua are removed, so every script read goes through the reader;
//   dofile, loadfile   read through the reader too;
//   IsNull(o)  true for nil and for destroyed host objects.
// Start() then runs the embedded base scripts (value types, per-frame events, coroutine waits).
// A state made while the engine's frame watchdog is on stops script code that runs past the frame's
// deadline (binding/script_watchdog.h; on LuaJIT its compiler is then off). The state observers
// (binding/state_observers.h) hear of it once it is open, before any script runs, and again before it
// closes.
//
// Dispose() (or destruction) closes the VM. Every handle made from the state becomes empty at that
// moment, and the state refuses further use. Main thread only; not copyable or movable, since the
// VM keeps pointers to it.
// This header does not include Lua.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "binding/function_ref.h"
#include "binding/script_ref.h"
#include "binding/state_core.h"
#include "binding/value.h"

struct lua_State;

namespace hollin::binding {

class ClassRegistry;
namespace detail {
class VmHooks;
}

class ScriptState {
  public:
    /// Throws std::runtime_error when the VM cannot be created.
    ScriptState();
    ~ScriptState();
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    void SetFileReader(FileReader reader);
    /// Says where the reader looked, in the error about a script it did not find.
    void SetSearchDescription(SearchDescription describe);
    void SetPrintSink(PrintSink sink);
    void SetErrorSink(ErrorSink sink);

    /// Runs the embedded base scripts once; later calls do nothing. Throws ScriptError.
    void Start();
    bool Started() const { return started_; }

    /// Reads `name` through the file reader and runs it; returns its results. Throws ScriptError
    /// when there is no such file or the script fails.
    std::vector<Value> DoFile(std::string_view name);
    /// Runs source text; `chunk_name` names it in messages and tracebacks.
    std::vector<Value> DoString(std::string_view code, std::string_view chunk_name = "=(host)");

    /// The function at a dotted path from the global table ("Network.OnSocket"); empty when a
    /// step is missing or the value is not a function. Never raises, even if a metamethod fails.
    FunctionRef GetFunction(std::string_view dotted_path) const;
    /// The table at a dotted path; empty when missing or not a table.
    TableRef GetTable(std::string_view dotted_path) const;
    /// Calls the function at a dotted path with `args` and returns its results; nullopt (and the
    /// warning "Lua function {name} not exists") when there is none. Throws ScriptError when the
    /// function fails.
    std::optional<std::vector<Value>> CallFunction(std::string_view dotted_path,
                                                   std::span<const Value> args = {});

    /// A full garbage-collection cycle.
    void Collect();
    /// Closes the VM; every handle of this state becomes empty. Safe to call twice.
    void Dispose();
    bool IsOpen() const { return core_->L != nullptr; }

    /// The main thread. Throws std::logic_error once disposed.
    lua_State* L() const;
    ClassRegistry& Registry();
    const std::shared_ptr<StateCore>& Core() const { return core_; }

    /// Hands an error that no caller receives to the error sink.
    void ReportError(const ScriptError& error) const;
    /// The base scripts' table of pump entry points (empty before Start).
    const TableRef& BaseApi() const { return base_api_; }

  private:
    void Open(lua_State* L);

    std::shared_ptr<StateCore> core_;
    std::unique_ptr<ClassRegistry> registry_;  // outlives the VM: closures point into it
    std::unique_ptr<detail::VmHooks> hooks_;   // outlives the VM: finalisers run under its hook
    TableRef base_api_;
    bool started_ = false;
};

}  // namespace hollin::binding
