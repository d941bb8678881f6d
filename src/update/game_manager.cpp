// The update manager's start-up, the check of the data directory, the ignore rule and the start of
// the scripts. The extraction routines are in extraction.cpp.

#include "update/game_manager.h"

#include <filesystem>
#include <optional>

#include "assets/resource_manager.h"
#include "assets/script_callbacks.h"
#include "core/app_const.h"
#include "core/boot_services.h"
#include "core/main.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/text_bytes.h"
#include "engine/bundles/resource_list.h"
#include "engine/scene/scene_object.h"
#include "script/runtime/lua_manager.h"
#include "script/util/util.h"
#include "update/data_directory.h"
#include "update/packaged_set_check.h"
#include "update/staged_install.h"

namespace hollin::update {

namespace fs = std::filesystem;

namespace {

const std::string kResourceList(engine::kResourceListName);
constexpr const char* kVersionMarker = "unity_version";

}  // namespace

GameManager::~GameManager() = default;

void GameManager::Awake() {
    const std::string& data = script::Util::DataPath();
    try {
        // The data directory is the player's own: a link in its place is not followed out of it.
        if (OwnDataDirectory(data))
            engine::Log::Warning("the data folder " + data +
                                 " was a symbolic link; the link is removed (what it pointed to is left as "
                                 "it was) and a folder of the player's own made in its place");
    } catch (const fs::filesystem_error& e) {
        core::BootServices::ReportBootFailure(std::string("cannot use the data folder: ") + e.what());
        return;
    }
    // Before anything reads the set: what a killed write left is removed, and an install that a kill
    // interrupted is finished.
    RemoveInstallTemporaries(data);
    RecoverInterruptedInstall(data);
    engine::DontDestroyOnLoad(*gameObject());
    if (engine::Application::platform() == engine::RuntimePlatform::Android)
        core::AppConst::PlatformName = "Android";
    // Editor start path: with loose scripts and loose assets there is nothing to extract and no bundle
    // manifest to wait for, so the scripts start once the logo time has passed.
    if (engine::Application::isEditor() && core::AppConst::luaDebugMode &&
        core::AppConst::EidtorNotUseBundle) {
        StartTask(OnResourceInited());
        return;
    }
    const engine::Ref<assets::ResourceManager> resources = ResMgr<assets::ResourceManager>();
    if (!resources) {
        core::BootServices::ReportBootFailure(
            "no ResourceManager is registered; the resources are not checked");
        return;
    }
    resources->Initialize(core::AppConst::AssetDir, [this, resources] {
        if (resources->Manifest()) CheckExtractResource({});
    });
    StartTask(WatchManifestLoad(resources));
}

engine::Task GameManager::WatchManifestLoad(engine::Ref<assets::ResourceManager> resources) {
    // A failed load answers nobody, so the boot would wait for the manifest for ever: say so instead.
    const std::string name = core::AppConst::AssetDir;
    const engine::Until settled{
        [resources, name] { return !resources || resources->Manifest() || !resources->IsPending(name); }};
    co_await settled;
    if (resources && !resources->Manifest())
        core::BootServices::ReportBootFailure("the bundle manifest \"" + name + "\" could not be loaded");
}

void GameManager::OnDestroy() {
    engine::Log::Info("~GameManager was destroyed");
}

void GameManager::CheckExtractResource(binding::FunctionRef call_back) {
    bool current = false;
    std::optional<std::string> failure;
    try {
        const std::string& data = script::Util::DataPath();
        const std::string& version = engine::Application::engineVersion();
        std::error_code ec;
        const bool have_dir = fs::is_directory(data, ec);
        const bool listed = have_dir && fs::exists(data + kResourceList, ec);
        current = have_dir && fs::exists(data + kVersionMarker, ec) &&
                  ReadWholeFile(data + kVersionMarker) == version && listed;
        if (listed) {
            const PackagedSetComparison packaged = ComparePackagedSet(script::Util::GetStreamingPath(), data);
            if (!call_back) ReportPackagedSet(packaged, script::Util::GetStreamingPath(), data);
            if (packaged.outcome == PackagedSetComparison::Outcome::Newer) {
                current = false;
                // Without a list the set counts as incomplete, and the boot's extraction replaces it.
                if (!call_back) fs::remove(data + kResourceList);
            }
        }
        fs::create_directories(data);
        WriteWholeFile(data + kVersionMarker, engine::TextBytes(version));
        if (!current) {
            if (call_back)
                StartTask(StartExtractResource("", call_back));
            else
                StartTask(CheckExtractSomeFiles(""));
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure) {
        // Outside the try: a failing script callback is not taken for a failed start.
        assets::InvokeScriptCallback(call_back, false, "解压失败", 1);
        engine::Log::Error(*failure);
        return;
    }
    if (!current) return;
    if (call_back)
        assets::InvokeScriptCallback(call_back, true, "正在检查更新...", 1);
    else
        StartTask(OnResourceInited());
}

void GameManager::SetPatchIgnorePaths(std::vector<std::string> PatchIgnorePaths) {
    core::AppConst::PatchIgnorePaths = std::move(PatchIgnorePaths);
}

bool GameManager::IsIgnore(const std::string& file_name) const {
    for (const std::string& prefix : core::AppConst::PatchIgnorePaths) {
        if (file_name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code ec;
        return !fs::is_directory(script::Util::DataPath() + prefix, ec);
    }
    return false;
}

engine::Task GameManager::OnResourceInited() {
    const engine::Ref<core::Main> boot = core::Main::instace;
    const float left = boot ? boot->GetLeftTime() : 0.0f;
    if (left > 0) co_await engine::Seconds{left};
    const engine::Ref<script::LuaManager> lua = LuaMgr<script::LuaManager>();
    if (!lua) {
        core::BootServices::ReportBootFailure("no LuaManager is registered; the scripts are not started");
        co_return;
    }
    try {
        lua->InitStart();
    } catch (const binding::ScriptError& e) {
        // The entry script failed: nobody above this routine can receive the error, and with no
        // script started there is no game to go on with.
        script::ScriptErrors::Report(e);
        core::BootServices::ReportBootFailure("the entry script failed (its error is above)");
    }
}

void GameManager::Report(const binding::FunctionRef& call_back, bool done, const char* message,
                         float progress) {
    assets::InvokeScriptCallback(call_back, done, message, progress);
}

}  // namespace hollin::update
