// The asset loading API of the resource manager: templates and textures by short path, scene
// bundles, both scene switches, the instantiating helpers, and the editor loader that reads loose
// templates from the project's asset folder.

#include <filesystem>

#include "assets/effect_pools.h"
#include "assets/project_files.h"
#include "assets/resource_manager.h"
#include "assets/script_callbacks.h"
#include "assets/template_asset.h"
#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/manager_name.h"
#include "engine/app/application.h"
#include "engine/base/content_error.h"
#include "engine/base/log.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_manager.h"
#include "script/util/util.h"

namespace hollin::assets {

namespace {

using core::AppConst;

// Callers pass names without it; the loaders below add it both to loose file paths and to asset
// names inside bundles.
constexpr const char* kTemplateExtension = ".prefab";
// A template path without a folder loads from this bundle below "prefabs/".
constexpr const char* kLooseTemplatesBundle = "_prefabs";
// What the synchronous switch hands its finish function.
constexpr int kSyncSceneDone = 100;

// Chooses the route for the loaders below: true reads loose project files and skips bundles. The
// flag is read anew on each call.
bool EditorMode() {
    return AppConst::EidtorNotUseBundle;
}

// `has_folder` is kept apart from `folder` because both "/x" and "x" give an empty folder, yet
// only "x" has no slash.
struct SplitPath {
    std::string folder;  // before the last "/" (empty without one)
    std::string name;    // after it (the whole path without one)
    bool has_folder = false;
};

// Splits at the last slash only, so "ui/common/text" gives folder "ui/common" and name "text". A
// path ending in a slash gives an empty name.
SplitPath SplitAtLastSlash(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {std::string(), path, false};
    return {path.substr(0, slash), path.substr(slash + 1), true};
}

}  // namespace

// ---- Templates ----

void ResourceManager::LoadPrefab(const std::string& path, AssetAction action) {
    // The editor uses the path whole, so a bare name is looked up directly below the template
    // folder. Only the bundle route falls back to kLooseTemplatesBundle.
    if (EditorMode()) {
        LoadAssetInEditor(AssetType::Template, {AppConst::PrefabPath + path + kTemplateExtension},
                          std::move(action), {});
        return;
    }
    // "common/text_for_rich" becomes bundle part "common" and asset "text_for_rich", which the
    // general form turns into "prefabs/common.unity3d" and "text_for_rich.prefab". A bare
    // "text_for_rich" is sought in "prefabs/_prefabs.unity3d".
    const SplitPath split = SplitAtLastSlash(path);
    LoadPrefab(split.has_folder ? split.folder : kLooseTemplatesBundle, {split.name}, std::move(action), {});
}

void ResourceManager::LoadPrefab(const std::string& path, binding::FunctionRef func) {
    if (EditorMode()) {
        LoadAssetInEditor(AssetType::Template, {AppConst::PrefabPath + path + kTemplateExtension}, {},
                          std::move(func));
        return;
    }
    const SplitPath split = SplitAtLastSlash(path);
    LoadPrefab(split.has_folder ? split.folder : kLooseTemplatesBundle, {split.name}, {}, std::move(func));
}

void ResourceManager::LoadPrefab(const std::string& abName, const std::vector<std::string>& assetNames,
                                 AssetAction action) {
    LoadPrefab(abName, assetNames, std::move(action), {});
}

void ResourceManager::LoadPrefab(const std::string& abName, const std::vector<std::string>& assetNames,
                                 binding::FunctionRef func) {
    LoadPrefab(abName, assetNames, {}, std::move(func));
}

void ResourceManager::LoadPrefab(const std::string& abName, const std::vector<std::string>& assetNames,
                                 AssetAction action, binding::FunctionRef func) {
    // Shared by both routes: the project folder of the loose templates in the editor, the bundle
    // name without its extension otherwise.
    const std::string folder = AppConst::PrefabPath + abName;
    if (EditorMode()) {
        std::vector<std::string> paths;
        // An empty list asks the editor for the templates found below the folder. The slash is
        // added here because `folder` ends without one.
        if (assetNames.empty()) {
            paths = FindProjectTemplates(engine::Application::dataPath(), folder + "/");
        } else {
            for (const std::string& name : assetNames)
                paths.push_back(folder + "/" + name + kTemplateExtension);
        }
        LoadAssetInEditor(AssetType::Template, paths, std::move(action), std::move(func));
        return;
    }
    // With bundles an empty list is handed on as it is, and LoadAsset decides what it means.
    std::vector<std::string> names;
    names.reserve(assetNames.size());
    for (const std::string& name : assetNames) names.push_back(name + kTemplateExtension);
    LoadAsset(AssetType::Template, folder + AppConst::ExtName, std::move(names), std::move(action),
              std::move(func));
}

// ---- Textures ----

void ResourceManager::LoadTexture(const std::string& path, binding::FunctionRef func) {
    if (EditorMode()) {
        LoadAssetInEditor(
            AssetType::Template,
            {std::string(AppConst::PrefabPath) + AppConst::TexPrefabPath + path + kTemplateExtension}, {},
            std::move(func));
        return;
    }
    // Textures travel as templates: "icons/gold" asks LoadPrefab for "gold" in the folder "icons"
    // below the texture prefix, and LoadPrefab adds the template prefix and both extensions.
    const SplitPath split = SplitAtLastSlash(path);
    LoadPrefab(AppConst::TexPrefabPath + split.folder, {split.name}, {}, std::move(func));
}

void ResourceManager::LoadTexture(const std::string& path, const std::vector<std::string>& texNames,
                                  binding::FunctionRef func) {
    if (EditorMode()) {
        // LoadAssetInEditor is called directly here, so the template prefix that LoadPrefab would
        // add has to be put in front by hand.
        const std::string folder = std::string(AppConst::PrefabPath) + AppConst::TexPrefabPath + path;
        std::vector<std::string> paths;
        if (texNames.empty()) {
            paths = FindProjectTemplates(engine::Application::dataPath(), folder + "/");
        } else {
            for (const std::string& name : texNames)
                paths.push_back(folder + "/" + name + kTemplateExtension);
        }
        LoadAssetInEditor(AssetType::Template, paths, {}, std::move(func));
        return;
    }
    LoadPrefab(AppConst::TexPrefabPath + path, texNames, {}, std::move(func));
}

// ---- Scenes ----

void ResourceManager::LoadSceneBundle(const std::string& path, AssetAction action) {
    // The asset is asked for by file name only, while the bundle name keeps the whole path:
    // "city/main_city" requests "main_city" from "scenes/city/main_city.unity3d".
    const std::string scene_name = SplitAtLastSlash(path).name;
    // The previous scene's bundle is given up first, also when the same scene is requested again.
    if (pre_scene_) UnloadAssetBundle(*pre_scene_, false);
    // Set when the bundle is requested, not when it arrives, so the next request gives this one up
    // even if no switch followed. Each request is thus paired with one unload, and repeated
    // switches don't pile up references.
    pre_scene_ = AppConst::ScenePath + path;
    LoadAsset(AssetType::Template, AppConst::ScenePath + path + AppConst::ExtName, {scene_name},
              std::move(action), {});
}

void ResourceManager::LoadSceneAsync(const std::string& path, binding::FunctionRef progress_func,
                                     binding::FunctionRef finish_func) {
    // The editor goes straight to the switch; no bundle is requested, so `pre_scene_` stays as it
    // was.
    if (EditorMode()) {
        StartTask(LoadScene_async_cro(path, std::move(progress_func), std::move(finish_func)));
        return;
    }
    // The path and both functions are captured by value because the answer comes after this call
    // has returned. The switch must wait for it: the scene manager knows a bundled scene only once
    // its bundle is registered.
    LoadSceneBundle(path, [this, path, progress_func, finish_func](const AssetArray&) {
        StartTask(LoadScene_async_cro(path, progress_func, finish_func));
    });
}

void ResourceManager::LoadSceneSync(const std::string& path, binding::FunctionRef progress_func,
                                    binding::FunctionRef finish_func) {
    if (EditorMode()) {
        StartTask(LoadScene_sync_cro(path, std::move(progress_func), std::move(finish_func)));
        return;
    }
    // Only the switch itself is immediate on this route; the bundle is still loaded
    // asynchronously, so the caller gets control back before the scene changes.
    LoadSceneBundle(path, [this, path, progress_func, finish_func](const AssetArray&) {
        StartTask(LoadScene_sync_cro(path, progress_func, finish_func));
    });
}

void ResourceManager::ClearEffectPools() {
    // The cast gives null both for a missing panel manager and for one without effect pools, so
    // either case is skipped quietly.
    const engine::Ref<core::Manager> panels = facade().GetManager(core::ManagerName::Panel);
    if (auto* pools = dynamic_cast<EffectPools*>(panels.get())) pools->ClearAllEffect();
}

// The parameters are taken by value because the task outlives its caller: references would dangle
// after the first wait for a frame.
engine::Task ResourceManager::LoadScene_async_cro(std::string path, binding::FunctionRef progress_func,
                                                  binding::FunctionRef finish_func) {
    // An unknown scene gives no operation: it counts as done at once.
    const engine::Ref<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(path);
    while (op && !op->isDone()) {
        if (progress_func) {
            // Releasing after the first call makes the test above fail on later frames, which
            // limits progress to one report. An operation that is already done reports none.
            InvokeScriptCallback(progress_func, op->progress());
            progress_func.Release();
        }
        co_await engine::NextFrame{};
    }
    // Set before the script is notified, so "AfterSceneLoad" already sees the new scene's path.
    // Without a finish function the task ends here, and the pools, the notification and the memory
    // clearing are skipped.
    cur_scene = path;
    if (!finish_func) co_return;
    ClearEffectPools();
    script::Util::CallMethod("Game", "AfterSceneLoad");
    script::Util::ClearMemory();
    if (op) {
        InvokeScriptCallback(finish_func, op->progress());
        finish_func.Release();
    }
}

engine::Task ResourceManager::LoadScene_sync_cro(std::string path, binding::FunctionRef /*progress_func*/,
                                                 binding::FunctionRef finish_func) {
    // These steps come before the switch, unlike in the asynchronous task, so during
    // "AfterSceneLoad" `cur_scene` still holds the previous scene's path. They run whether or not
    // a finish function was given.
    ClearEffectPools();
    script::Util::CallMethod("Game", "AfterSceneLoad");
    // Unused assets need no sweep here: an asset is freed as soon as nothing references it.
    script::Util::ClearMemory();
    // A scene the engine refuses (unknown, or a document that cannot be built) is logged there;
    // as in the asynchronous task, the finish function then hears nothing rather than a 100 for a
    // switch that never happened.
    const bool switching = engine::SceneManager::LoadScene(path);
    // Updated also when the engine refuses the scene; only the finish call depends on `switching`.
    cur_scene = path;
    co_await engine::NextFrame{};
    if (switching && finish_func) {
        InvokeScriptCallback(finish_func, kSyncSceneDone);
        finish_func.Release();
    }
}

// ---- Instantiating helpers ----

engine::Ref<engine::SceneObject> ResourceManager::LoadGoFromBundle(const engine::Ref<engine::Bundle>& ab,
                                                                   const std::string& name) {
    if (!ab) return {};
    // Reads straight from the bundle, so neither the asset cache nor the bundle's reference count
    // changes.
    return engine::RefCast<engine::SceneObject>(LoadTypedAsset(*ab, name, AssetType::Template));
}

engine::Ref<engine::SceneObject> ResourceManager::GetInstance(
    const engine::Ref<engine::SceneObject>& prefab) {
    if (!prefab) return {};
    return engine::Instantiate(*prefab);
}

engine::Ref<engine::RectTransform> ResourceManager::AddPrefabChild(
    const engine::Ref<engine::SceneObject>& parent, const engine::Ref<engine::SceneObject>& prefab) {
    if (!parent || !prefab) return {};
    const engine::Ref<engine::SceneObject> go = engine::Instantiate(*prefab);
    // Parenting comes first so that the resets below have the last word: whatever scale, offsets
    // or position the template or the new parent gave the copy is overwritten.
    go->transform()->SetParent(parent->transform(), true);
    go->transform()->SetLocalScale({1, 1, 1});
    // A copy without a rectangle transform still stays under the parent with its scale and
    // position reset; only the returned reference is empty.
    engine::RectTransform* rect = go->rectTransform();
    if (rect) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    go->transform()->SetLocalPosition({0, 0, 0});
    return engine::Ref<engine::RectTransform>(rect);
}

void ResourceManager::RemoveAllChildren(const engine::Ref<engine::SceneObject>& parent) {
    if (!parent) return;
    engine::Transform* t = parent->transform();
    // The children are gathered before anything is changed, since detaching one alters the child
    // count and indices. The references also keep the objects reachable for the second pass.
    std::vector<engine::Ref<engine::SceneObject>> children;
    for (int i = t->childCount() - 1; i >= 0; --i) children.emplace_back(t->GetChild(i)->gameObject());
    for (const auto& child : children) engine::Destroy(child);
    // Destruction waits for the end of the frame, so without this pass the parent would still list
    // the old children to code running later in the same frame.
    for (const auto& child : children)
        if (child.raw() && child.raw()->transform()) child.raw()->transform()->SetParent(nullptr, true);
}

// ---- Editor loader ----

void ResourceManager::LoadAssetInEditor(AssetType /*type*/, const std::vector<std::string>& paths,
                                        AssetAction action, binding::FunctionRef func) {
    // Only the authoring tool without bundles reads loose templates.
    if (!EditorMode()) return;
    // Holds one entry per path, in order. A template that is missing or can't be read leaves an
    // empty entry, so callers can match results to the names they asked for by index.
    AssetArray objects;
    objects.reserve(paths.size());
    const std::filesystem::path root = engine::Application::dataPath();
    for (const std::string& path : paths) {
        const std::optional<std::filesystem::path> file = ResolveProjectPath(root, path);
        if (!file) {
            engine::ReportContentError("the template " + path + " is not in the project " + root.string());
            objects.emplace_back();
            continue;
        }
        try {
            objects.emplace_back(LoadTemplateFile(*file));
        } catch (const std::runtime_error& e) {
            engine::ReportContentError(e.what());
            objects.emplace_back();
        }
    }
    // The files are already read by now; the task only delays delivery, so callbacks don't run
    // inside the caller's own request.
    StartTask(LoadAssetEidtor(std::move(objects), std::move(action), std::move(func)));
}

engine::Task ResourceManager::LoadAssetEidtor(AssetArray obj_lists, AssetAction action,
                                              binding::FunctionRef func) {
    co_await engine::NextFrame{};
    // The host callback goes first, as with bundle loads. An exception from it is logged by the
    // wrapper, so the script function still gets its answer.
    if (action) InvokeHostCallback("the editor loader", [&] { action(obj_lists); });
    if (func) {
        InvokeScriptCallback(func, obj_lists);
        func.Release();
    }
}

}  // namespace hollin::assets
