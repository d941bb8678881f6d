#pragma once
// A clean engine and application core for the update manager's tests: a packaged-resources folder
// and a persistent folder in a temporary directory, packed game sets, a boot of the first scene with
// the real resource, script and update managers, and frame helpers.

#include <gtest/gtest.h>
#include <stdlib.h>
#include "support/host_folders.h"
#include "support/process_reset.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/assets_bindings.h"
#include "assets/resource_manager.h"
#include "binding/script_state.h"
#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/core_types.h"
#include "core/facade.h"
#include "core/main.h"
#include "core/manager_catalog.h"
#include "core/manager_name.h"
#include "core/noti_const.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/bundles/asset_decoders.h"
#include "engine/engine_types.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/task.h"
#include "engine/scene/world.h"
#include "engine/web/web_client.h"
#include "script/runtime/binding_catalog.h"
#include "script/runtime/lua_manager.h"
#include "script/util/util.h"
#include "tools/pack/pack.h"
#include "update/app_view.h"
#include "update/game_manager.h"
#include "update/update_bindings.h"

namespace hollin::update::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

/// A manager that does nothing, for the registry names whose managers are not under test.
template <int I>
class PlainManager : public core::Manager {};

/// A script state whose `calls` table records the extraction callback's arguments.
class CallbackLog {
  public:
    CallbackLog() {
        state_.DoString(R"(
calls = {}
function on_extract(done, message, progress)
  table.insert(calls, {done = done, message = message, progress = progress})
end
)");
    }
    binding::FunctionRef Callback() const { return state_.GetFunction("on_extract"); }
    struct Call {
        bool done;
        std::string message;
        double progress;
    };
    std::vector<Call> Calls() const {
        std::vector<Call> out;
        const binding::TableRef calls = state_.GetTable("calls");
        for (int i = 1; i <= calls.Length(); ++i) {
            const binding::TableRef c = *calls.Get(i).Get<binding::TableRef>();
            out.push_back({c.Get("done").Truthy(), c.Get("message").String(), c.Get("progress").Number(-1)});
        }
        return out;
    }
    void Clear() { state_.DoString("calls = {}"); }

  private:
    binding::ScriptState state_;
};

class UpdateTest : public hollin::testing::HostFolderTest {
  protected:
    void SetUp() override {
        ResetAll();
        MakeFolders("hollin-update");
    }

    void TearDown() override {
        engine::WebClient::Shutdown();
        ResetAll();
        RemoveFolders();
    }

    static void ResetAll() {
        hollin::testing::ResetProcessState();
        engine::Log::SetEnabled(false);
    }

    /// A fresh process as far as the engine and the core go: everything reset, the disk kept.
    void Restart() {
        ResetAll();
        PointEngineAtFolders();
    }

    /// Packs a game source folder below the temporary directory into the packaged folder. `files`
    /// are (path below the source folder, content); a "Hollin/Lua/Main.lua" is added when none is given.
    void PackGame(std::vector<std::pair<std::string, std::string>> files) {
        const fs::path source = root_ / "source";
        fs::remove_all(source);
        bool has_main = false;
        for (const auto& [path, text] : files) {
            WriteFile(source / path, text);
            has_main = has_main || path == "Hollin/Lua/Main.lua";
        }
        if (!has_main)
            WriteFile(source / "Hollin/Lua/Main.lua", "function Main() started = (started or 0) + 1 end\n");
        tools::PackOptions options;
        options.source = source;
        options.out = packaged_;
        tools::Pack(options);
    }

    /// The packaged list's paths.
    std::vector<std::string> PackagedPaths() const {
        std::vector<std::string> paths;
        std::istringstream list(ReadFile(packaged_ / "files.txt"));
        for (std::string line; std::getline(list, line);)
            if (!line.empty()) paths.push_back(line.substr(0, line.find('|')));
        return paths;
    }

    /// Boots the first scene with the real script, resource and update managers (the others stand
    /// in), as the player does.
    void Boot() {
        using core::ManagerCatalog;
        using core::ManagerName;
        ManagerCatalog::RegisterManager<script::LuaManager>(ManagerName::Lua);
        ManagerCatalog::RegisterManager<PlainManager<1>>(ManagerName::Panel);
        ManagerCatalog::RegisterManager<PlainManager<2>>(ManagerName::Sound);
        ManagerCatalog::RegisterManager<PlainManager<3>>(ManagerName::Network);
        ManagerCatalog::RegisterManager<assets::ResourceManager>(ManagerName::Resource);
        ManagerCatalog::RegisterManager<GameManager>(ManagerName::Game);
        ManagerCatalog::RegisterManager<PlainManager<4>>(ManagerName::Push);
        script::BindingCatalog::Set("GameManager", RegisterGameManagerBindings);
        script::BindingCatalog::Set("ResourceManager", assets::RegisterResourceManagerBindings);
        engine::RegisterEngineTypes();
        core::RegisterCoreTypes();
        RegisterFirstSceneWithAppView();
        engine::SceneManager::LoadSceneNow(core::AppConst::FirstSceneName);
    }

    engine::Ref<script::LuaManager> Lua() const {
        return core::AppFacade::Instance().GetManager<script::LuaManager>(core::ManagerName::Lua);
    }
    engine::Ref<GameManager> Game() const {
        return core::AppFacade::Instance().GetManager<GameManager>(core::ManagerName::Game);
    }
    /// How often the entry script's Main ran.
    int Started() const {
        auto lua = Lua();
        if (!lua || !lua->lua()) return 0;
        return static_cast<int>(lua->lua()->DoString("return started or 0")[0].Number());
    }

    static void Frame() { engine::FrameLoop::RunSettledFrame(1.0f / 60); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// Runs frames until `done` holds, calling `each` after every frame (false after `timeout`).
    static bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s,
                            const std::function<void()>& each = {}) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
            if (each) each();
        }
        return true;
    }
};

}  // namespace hollin::update::testing
