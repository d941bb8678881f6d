#include "app/player.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "core/boot_services.h"
#include "core/core_types.h"
#include "core/first_scene.h"
#include "core/manager_catalog.h"
#include "core/manager_name.h"
#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/scene_document.h"
#include "engine/scene_manager.h"
#include "net/network_manager.h"
#include "platform/push_manager.h"
#include "script/lua_manager.h"
#include "ui/panel_manager.h"
#include "update/game_manager.h"

namespace hollin::app {

namespace {
namespace fs = std::filesystem;

void RegisterManagers() {
    using core::ManagerCatalog;
    using core::ManagerName;
    ManagerCatalog::RegisterManager<script::LuaManager>(ManagerName::Lua);
    ManagerCatalog::RegisterManager<ui::PanelManager>(ManagerName::Panel);
    ManagerCatalog::RegisterManager<assets::SoundManager>(ManagerName::Sound);
    ManagerCatalog::RegisterManager<net::NetworkManager>(ManagerName::Network);
    ManagerCatalog::RegisterManager<assets::ResourceManager>(ManagerName::Resource);
    ManagerCatalog::RegisterManager<update::GameManager>(ManagerName::Game);
    ManagerCatalog::RegisterManager<platform::PushManager>(ManagerName::Push);
}

/// A streaming-assets folder may bring its own first scene.
void RegisterFirstSceneFrom(const std::string& streaming_assets) {
    if (!streaming_assets.empty()) {
        const fs::path scene = fs::path(streaming_assets) / "AppEnter.scene";
        if (fs::exists(scene)) {
            std::ifstream in(scene, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            engine::SceneManager::RegisterScene("AppEnter",
                                                engine::ParseDocument(text.str(), scene.string()));
        }
    }
    core::RegisterFirstScene();
}
}  // namespace

int RunPlayer(const PlayerOptions& options) {
    using engine::Application;
    Application::SetPlatform(options.platform);
    Application::SetPersistentDataPath(options.data_dir);
    if (!options.streaming_assets.empty()) Application::SetStreamingAssetsPath(options.streaming_assets);
    if (!options.project.empty()) Application::SetDataPath(options.project);
    std::error_code ec;
    fs::create_directories(options.data_dir, ec);
    if (ec) {
        std::fprintf(stderr, "hollin: cannot create the data folder %s: %s\n", options.data_dir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    core::BootServices::Get().keep_log_on = options.log;
    engine::Log::SetEnabled(options.log);
    core::RegisterCoreTypes();
    RegisterManagers();
    try {
        RegisterFirstSceneFrom(options.streaming_assets);
        engine::SceneManager::LoadSceneNow("AppEnter");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hollin: cannot boot: %s\n", e.what());
        return 1;
    }

    engine::LoopOptions loop;
    loop.fps = options.fps;
    if (options.frames) loop.max_frames = *options.frames;
    loop.max_seconds = options.seconds;
    return engine::FrameLoop::Run(loop);
}

}  // namespace hollin::app
