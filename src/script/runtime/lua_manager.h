#pragma once
// The script runtime manager, registered as "LuaManager" (core::ManagerName::Lua).
//
// Created (attached first at start-up): makes the loader, then the script state reading through it,
// opens the native modules, clears the stack and registers the host classes for scripts (lua_binder.h);
// no game script has run. InitStart (the update manager calls it once the resources are ready): sets
// the loader's search paths, registers the script bundles, starts the state's base scripts, runs
// "Main.lua" and calls its global "Main", then launches the per-frame pump on the framework root object.
// ShutDown: stops and destroys the pump, disposes of the state (every script handle of it turns
// empty), forgets the loader and leaves the registry. Destroying the component without ShutDown
// disposes of the state too.
//
// A state that is asked to go away while one of its scripts is running (a script calling ShutDown, or
// a reboot requested from a script) cannot be closed under that script: it is closed at the start of
// the next frame, and the manager forgets it at once.
//
// Main thread only.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "binding/function_ref.h"
#include "binding/script_state.h"
#include "binding/value.h"
#include "core/manager.h"
#include "engine/base/object.h"
#include "script/runtime/lua_loader.h"
#include "script/util/script_runtime.h"

namespace hollin::binding {
class ScriptPumpComponent;
}

namespace hollin::script {

class LuaManager : public core::Manager, public ScriptRuntime {
  public:
    LuaManager();
    ~LuaManager() override;

    /// Starts the scripts. Throws binding::ScriptError when "Main.lua" or "Main" fails (the pump is then
    /// not launched), after handing the error to ScriptErrors::Report as well, since the update manager's
    /// routine that calls this cannot pass it on. std::logic_error once the state is gone. Calling it twice
    /// runs "Main.lua" twice.
    void InitStart();
    /// Registers the script bundles of the data directory (none when the loader reads loose files).
    void InitLuaBundle();
    /// The folders the loader reads loose scripts from in the editor, in search order.
    static std::vector<std::string> LooseScriptFolders();
    /// Runs the script file through the loader; its results. Throws binding::ScriptError.
    std::vector<binding::Value> DoFile(const std::string& filename);
    // The script runtime's calls (util/script_runtime.h).
    std::optional<std::vector<binding::Value>> CallFunction(
        std::string_view funcName, std::span<const binding::Value> args = {}) override;
    binding::FunctionRef GetFunction(std::string_view moduleName, std::string_view FuncName) const override;
    void LuaGC() override;
    void ShutDown() override;

    /// The script state; null before creation and once disposed.
    binding::ScriptState* lua() const { return lua_.get(); }
    /// The loader; null once forgotten.
    LuaLoader* loader() const { return loader_.get(); }
    /// The pump component; empty until InitStart launches it and after ShutDown.
    const engine::Ref<binding::ScriptPumpComponent>& loop() const { return loop_; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void LaunchPump();
    void StopPump();
    void DisposeState();

    std::unique_ptr<binding::ScriptState> lua_;
    std::shared_ptr<LuaLoader> loader_;  // the state's reader holds it weakly
    engine::Ref<binding::ScriptPumpComponent> loop_;
};

}  // namespace hollin::script
