#include "script/runtime/lua_manager.h"

#include <stdexcept>
#include <utility>

#include "binding/script_error.h"
#include "binding/script_pump_component.h"
#include "core/app_const.h"
#include "core/lua_const.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/scene/frame_hooks.h"
#include "engine/scene/scene_object.h"
#include "script/runtime/lua_binder.h"
#include "script/runtime/native_libraries.h"
#include "script/runtime/script_bundle_layout.h"
#include "script/util/script_errors.h"
#include "script/util/util.h"

namespace hollin::script {

namespace {

/// States that were let go while one of their scripts was running. They are closed at the start of the
/// next frame, when no script runs. Main thread only.
class RetiredStates {
  public:
    static void Add(std::unique_ptr<binding::ScriptState> state) {
        auto& self = Get();
        self.states_.push_back(std::move(state));
        if (self.hook_ == 0)
            self.hook_ = engine::FrameHooks::Add([] { Get().CloseIdle(); }, "retired script states");
    }

  private:
    static RetiredStates& Get() {
        // A reset closes them all: no script runs while the process state is reset.
        static engine::ProcessLocal<RetiredStates> retired{engine::ProcessState::Stage::Host,
                                                           [](RetiredStates& r) {
                                                               if (r.hook_ != 0)
                                                                   engine::FrameHooks::Remove(r.hook_);
                                                               r.hook_ = 0;
                                                               r.states_.clear();
                                                           }};
        return *retired;
    }
    void CloseIdle() {
        std::vector<std::unique_ptr<binding::ScriptState>> keep;
        // Closing one may run finalisers; take the list first.
        auto states = std::move(states_);
        states_.clear();
        for (auto& state : states)
            if (IsRunningScript(*state)) keep.push_back(std::move(state));
        states.clear();  // closes the idle ones
        for (auto& state : keep) states_.push_back(std::move(state));
    }

    std::vector<std::unique_ptr<binding::ScriptState>> states_;
    int hook_ = 0;
};

}  // namespace

LuaManager::LuaManager() = default;

LuaManager::~LuaManager() = default;

void LuaManager::Awake() {
    // The loader first: the state reads every file through it.
    auto loader = std::make_shared<LuaLoader>();
    loader_ = loader;
    lua_ = std::make_unique<binding::ScriptState>();
    lua_->SetFileReader(
        [weak = std::weak_ptr<LuaLoader>(loader)](std::string_view name) -> std::optional<std::string> {
            if (auto l = weak.lock()) return l->ReadFile(name);
            return std::nullopt;
        });
    lua_->SetSearchDescription([weak = std::weak_ptr<LuaLoader>(loader)](std::string_view name) {
        auto l = weak.lock();
        return l ? l->DescribeSearch(name) : std::string();
    });
    lua_->SetPrintSink([](std::string_view line) { engine::Log::Print(line); });
    lua_->SetErrorSink([](const binding::ScriptError& error) { ScriptErrors::Report(error); });
    OpenNativeLibraries(*lua_);
    // Script functions become host callbacks wherever a registered operation takes one; the waits for
    // script coroutines come with the base scripts and run on the pump that InitStart launches.
    RegisterScriptClasses(lua_->Registry());
}

void LuaManager::InitStart() {
    if (!lua_ || !loader_)
        throw std::logic_error("LuaManager.InitStart: the script state has been shut down");
    loader_->ClearSearchPaths();
    if (engine::Application::isEditor() && core::AppConst::luaDebugMode) {
        for (std::string folder : LooseScriptFolders()) loader_->AddSearchPath(std::move(folder));
    } else {
        loader_->AddSearchPath(Util::DataPath() + "lua");
    }
    InitLuaBundle();
    // A script error leaves to the caller, which reports it if nobody above can receive it.
    lua_->Start();
    DoFile("Main.lua");
    binding::FunctionRef main = lua_->GetFunction("Main");
    if (!main) throw binding::ScriptError("Main.lua defines no global function Main");
    main.Invoke();
    LaunchPump();
}

std::vector<std::string> LuaManager::LooseScriptFolders() {
    const std::string root = core::AppConst::FrameworkRoot();
    return {root + "/Lua", root + "/" + core::LuaConst::kBindingFolder + "/Lua"};
}

void LuaManager::InitLuaBundle() {
    if (!loader_ || !loader_->beZip) return;
    loader_->UnloadBundles();
    loader_->AddBundlesIn(ScriptBundleDirectory(Util::DataPath()));
}

std::vector<binding::Value> LuaManager::DoFile(const std::string& filename) {
    if (!lua_) throw std::logic_error("LuaManager.DoFile: the script state has been shut down");
    return lua_->DoFile(filename);
}

std::optional<std::vector<binding::Value>> LuaManager::CallFunction(std::string_view funcName,
                                                                    std::span<const binding::Value> args) {
    if (!lua_) return std::nullopt;
    return lua_->CallFunction(funcName, args);
}

binding::FunctionRef LuaManager::GetFunction(std::string_view moduleName, std::string_view FuncName) const {
    if (!lua_ || !lua_->GetTable(moduleName)) return {};
    return lua_->GetFunction(std::string(moduleName) + "." + std::string(FuncName));
}

void LuaManager::LuaGC() {
    if (lua_) lua_->Collect();
}

void LuaManager::ShutDown() {
    StopPump();
    DisposeState();
    loader_.reset();
    Manager::ShutDown();
}

void LuaManager::OnDestroy() {
    StopPump();
    DisposeState();
}

void LuaManager::LaunchPump() {
    engine::SceneObject* root = gameObject();
    if (!root) throw std::logic_error("LuaManager: not attached to the framework root object");
    loop_ = root->GetComponent<binding::ScriptPumpComponent>();
    if (!loop_) loop_ = root->AddComponent<binding::ScriptPumpComponent>();
    loop_->Launch(*lua_);
}

void LuaManager::StopPump() {
    if (!loop_.raw()) return;
    if (loop_) {
        // Only the entry points go now: this may run inside the pump's own update (a script handler that
        // reboots), so the pump object itself stays until the component is destroyed at the end of the frame.
        if (binding::ScriptPump* pump = loop_->pump()) pump->Stop();
        engine::Destroy(loop_);
    }
    loop_ = {};
}

void LuaManager::DisposeState() {
    if (!lua_) return;
    if (IsRunningScript(*lua_))
        RetiredStates::Add(std::move(lua_));
    else
        lua_->Dispose();
    lua_.reset();
}

}  // namespace hollin::script
