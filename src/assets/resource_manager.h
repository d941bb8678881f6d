#pragma once
// The resource manager, registered as "ResourceManager": the bundle loader and the asset loading
// API built on it.
//
// Bundle loader. Callers name bundles by short names ("Prefabs/Common", "common") that resolve to
// registry names ("prefabs/common.unity3d"; the manifest bundle alone is "StreamingAssets"). A
// bundle is read from the data directory when it has a copy, else from the packaged resources.
// Asynchronous requests for one bundle merge into a single pending load; the load claims the
// bundle's dependencies (from the manifest) first, waits for them, fetches the bundle, registers it
// and answers every merged request in order, host callback before script callback. Registered
// bundles carry a reference count: each answered load adds to it, each unload request takes one
// away, and a bundle whose count falls to zero is unloaded. Loaded assets are kept in an LRU cache
// keyed by bundle and asset name, so a second request for an asset does not read the bundle again.
// A synchronous path serves callers that need an asset at once; it refuses a bundle whose
// asynchronous load is in flight. Shut-down waits until no load is pending, then unloads everything
// and leaves the manager registry.
//
// Asset loading API. Templates ("prefabs/..."), textures ("prefabs/textureprefab/...") and scene
// bundles ("scenes/...") are requested by short path; scene switches (asynchronous and synchronous)
// notify the scripts through "Game"."AfterSceneLoad"; in the editor without bundles, templates are
// read as loose files from the project's asset folder instead.
//
// Lifetime and threading: main thread only. The loads are multi-frame tasks owned by this component,
// so they end if it is destroyed; that is why shut-down waits for them first. Callbacks run inside
// task steps, on the main thread. A script callback is released after its one call.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/asset_type.h"
#include "assets/bundle_records.h"
#include "assets/cache_lru.h"
#include "binding/function_ref.h"
#include "core/manager.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/task.h"
#include "engine/scene/transform.h"

namespace hollin::assets {

class ResourceManager : public core::Manager {
  public:
    /// The asset cache's capacity is AppConst::AssetCacheSize, read here once.
    ResourceManager();
    ~ResourceManager() override;

    // ---- Bundle loader ----

    /// Sets both roots and requests the manifest (asset "AssetBundleManifest" of `manifestName`).
    /// When it has arrived, the manifest is kept and `initOK` runs (also when the answer held no
    /// manifest); when the manifest bundle cannot be loaded at all, `initOK` never runs.
    void Initialize(const std::string& manifestName, std::function<void()> initOK);

    /// Requests assets of a bundle. Ignored once shut-down has finished waiting. Throws
    /// std::invalid_argument for a bare bundle name the manifest does not list.
    void LoadAsset(AssetType type, const std::string& abName, std::vector<std::string> assetNames,
                   AssetAction action, binding::FunctionRef func);

    /// The asset at `path` ("prefabs/common/text_for_rich": bundle part, then asset name), read
    /// synchronously; empty when there is none, and empty with an error logged when the bundle's
    /// asynchronous load is in flight or the bundle cannot be read. Throws std::invalid_argument
    /// for a bare bundle name the manifest does not list.
    engine::Ref<engine::Object> LoadAssetSync(const std::string& path, AssetType type);
    /// Reads a bundle synchronously, first the manifest (if not yet set) and the unregistered
    /// dependencies, which it registers with count 0. The bundle itself is returned, not
    /// registered. Empty, with an error logged, when the bundle file cannot be read.
    engine::Ref<engine::Bundle> LoadAssetBundleSync(const std::string& abName);

    /// The registered record of a bundle, or empty when it is not registered or one of its
    /// recorded dependencies is not (logged as an error).
    std::shared_ptr<AssetBundleInfo> GetLoadedAssetBundle(const std::string& abName);
    /// The registry name for a caller's bundle name, or empty for a bare name the manifest lacks.
    std::string GetRealAssetPath(const std::string& abName) const;
    /// The bundle's file: in the data directory when it has a copy and its set is complete (its
    /// resource list is installed), else in the packaged resources.
    std::string GetBundlePath(const std::string& abName) const;
    /// The bundle's URL: below the data directory's URL when GetBundlePath would take its copy, else
    /// below the packaged resources' location.
    std::string GetBundleUrl(const std::string& abName) const;

    /// Answers the requests of a pending bundle in order (see the class comment).
    void CallbackRequestList(AssetBundleInfo& bundleInfo, LoadRequestInfo& list);

    /// Takes one reference from a bundle and from each dependency recorded by its load.
    void UnloadAssetBundle(const std::string& abName, bool isThorough = false);
    void UnloadAssetBundleInternal(const std::string& abName, bool isThorough);
    void UnloadDependencies(const std::string& abName, bool isThorough);
    /// Does nothing: bundles are unloaded by their reference counts.
    void UnloadAllBundle() {}

    /// Waits (frame by frame) until no load is pending, then unloads every bundle with its assets
    /// and runs the base shut-down. Requests made while it waits are still served.
    void ShutDown() override;

    // ---- Asset loading API ----

    void LoadPrefab(const std::string& path, AssetAction action);
    void LoadPrefab(const std::string& path, binding::FunctionRef func);
    void LoadPrefab(const std::string& abName, const std::vector<std::string>& assetNames,
                    AssetAction action);
    void LoadPrefab(const std::string& abName, const std::vector<std::string>& assetNames,
                    binding::FunctionRef func);
    /// The general form: the bundle "prefabs/" + abName + ".unity3d", the assets name + ".prefab".
    void LoadPrefab(const std::string& abName, const std::vector<std::string>& assetNames, AssetAction action,
                    binding::FunctionRef func);

    void LoadTexture(const std::string& path, binding::FunctionRef func);
    void LoadTexture(const std::string& path, const std::vector<std::string>& texNames,
                     binding::FunctionRef func);

    /// Requests the scene bundle "scenes/" + path + ".unity3d", first giving up the one requested
    /// last. The answer is an empty array: it only says the bundle and its dependencies are loaded.
    void LoadSceneBundle(const std::string& path, AssetAction action);
    /// Loads the scene bundle, then switches scenes asynchronously (in the editor without bundles:
    /// switches at once). `progress_func` runs at most once; with `finish_func` the switch clears
    /// the effect pools, calls "Game"."AfterSceneLoad", frees memory and then calls `finish_func`
    /// with the progress. A scene that the engine refuses (unknown, or a document that cannot be
    /// built: logged by the scene manager) counts as done at once, but `finish_func` is not called.
    void LoadSceneAsync(const std::string& path, binding::FunctionRef progress_func,
                        binding::FunctionRef finish_func);
    /// As LoadSceneAsync, but the switch notifies "Game"."AfterSceneLoad" first, in every case, and
    /// reports completion to `finish_func` with 100 one frame after the switch (not for a scene the
    /// engine refuses).
    void LoadSceneSync(const std::string& path, binding::FunctionRef progress_func,
                       binding::FunctionRef finish_func);

    /// The template `name` of a loaded bundle, read synchronously without the cache; empty when
    /// `ab` is empty or has none.
    engine::Ref<engine::SceneObject> LoadGoFromBundle(const engine::Ref<engine::Bundle>& ab,
                                                      const std::string& name);
    /// A new copy of the template in the loaded scene.
    engine::Ref<engine::SceneObject> GetInstance(const engine::Ref<engine::SceneObject>& prefab);
    /// A copy of the template under `parent`, with unit scale, zero offsets and zero local position;
    /// returns its rectangle transform (empty when `parent` is empty or the copy has none).
    engine::Ref<engine::RectTransform> AddPrefabChild(const engine::Ref<engine::SceneObject>& parent,
                                                      const engine::Ref<engine::SceneObject>& prefab);
    /// Destroys every child of `parent` (at the end of the frame) and detaches them at once.
    void RemoveAllChildren(const engine::Ref<engine::SceneObject>& parent);

    /// Does nothing: the asset cache is never emptied by the API.
    void ClearAllCache() {}
    int GetAssetCacheSize() const { return asset_cache_.Size(); }
    std::string GetAssetCachePrintStr() const { return asset_cache_.ToString(); }

    /// The editor loader: loads templates from project paths (relative to the project's asset
    /// folder) or full paths, then delivers them one frame later.
    void LoadAssetInEditor(AssetType type, const std::vector<std::string>& paths, AssetAction action,
                           binding::FunctionRef func);

    /// The current scene: "appenter" at first, then the path of each scene switch.
    std::string cur_scene = "appenter";

    // ---- Read-outs (tests, tools, the script face) ----

    const std::string& BaseDownloadingURL() const { return base_downloading_url_; }
    const std::string& ResDownloadingURL() const { return res_downloading_url_; }
    /// Replaces both roots (Initialize sets them from the data directory and packaged resources).
    void SetRoots(std::string base_url, std::string res_url);
    const std::optional<std::string>& PreScene() const { return pre_scene_; }
    bool IsShutDown() const { return shut_down_; }
    const engine::Ref<engine::AssetBundleManifest>& Manifest() const { return manifest_; }
    bool IsPending(const std::string& abName) const { return load_requests_.count(abName) > 0; }
    std::size_t PendingCount() const { return load_requests_.size(); }
    std::size_t RegisteredCount() const { return loaded_bundles_.size(); }
    /// The dependencies recorded by the asynchronous load of `abName`, or null.
    const std::vector<std::string>* RecordedDependencies(const std::string& abName) const;

  protected:
    /// Drops the loads still waiting: a destroyed manager answers none of them, and their callbacks
    /// may hold references back to it that would otherwise keep both alive.
    void OnDestroy() override;

  private:
    using RequestEntry = std::shared_ptr<LoadRequestInfo>;

    engine::Task OnLoadAsset(AssetType type, std::string abName, RequestEntry list);
    engine::Task OnLoadAssetBundle(std::string abName, AssetType type);
    engine::Task LoadOneBundle(std::string abName);
    engine::Task WaitForLoading();
    engine::Task LoadScene_async_cro(std::string path, binding::FunctionRef progress_func,
                                     binding::FunctionRef finish_func);
    engine::Task LoadScene_sync_cro(std::string path, binding::FunctionRef progress_func,
                                    binding::FunctionRef finish_func);
    engine::Task LoadAssetEidtor(AssetArray obj_lists, AssetAction action, binding::FunctionRef func);

    /// Registers a loaded bundle with `count` references (scene bundles make their scenes loadable).
    std::shared_ptr<AssetBundleInfo> Register(const std::string& abName, engine::Ref<engine::Bundle> bundle,
                                              std::int32_t count);
    /// Unloads a bundle and forgets its record and scenes.
    void Forget(const std::string& abName, bool isThorough);
    /// The manifest's dependency array of a bundle (none without a manifest).
    std::vector<std::string> DependenciesOf(const std::string& abName) const;
    /// The assets of one request, through the cache.
    AssetArray LoadRequested(engine::Bundle& bundle, const LoadAssetRequest& request,
                             const std::vector<std::string>& names);
    /// Clears the panel manager's effect pools, if one is registered.
    void ClearEffectPools();

    std::string base_downloading_url_;
    std::string res_downloading_url_;
    std::optional<std::string> pre_scene_;
    bool shut_down_ = false;
    engine::Ref<engine::AssetBundleManifest> manifest_;
    std::unordered_map<std::string, std::vector<std::string>> dependencies_;
    std::unordered_map<std::string, std::shared_ptr<AssetBundleInfo>> loaded_bundles_;
    std::unordered_map<std::string, RequestEntry> load_requests_;
    CacheLRU<engine::Ref<engine::Object>> asset_cache_;
    std::uint64_t next_order_ = 0;
};

}  // namespace hollin::assets
