// The bundle loader: name resolution, the two roots, the merged request queue, dependency loading,
// delivery through the asset cache, the synchronous path, reference counts, unloading, start-up and
// shut-down.

// GCC 12 at -O2 reports "may be used uninitialized" inside std::variant where the asset cache's
// eviction is inlined; the evicted key is always set on that path. The report is switched off for
// this file only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "assets/resource_manager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "assets/location_url.h"
#include "assets/scene_bundles.h"
#include "assets/script_callbacks.h"
#include "assets/template_asset.h"
#include "core/app_const.h"
#include "engine/app/application.h"
#include "engine/base/content_error.h"
#include "engine/base/log.h"
#include "engine/bundles/bundle_request.h"
#include "engine/bundles/resource_list.h"
#include "script/util/util.h"

namespace hollin::assets {

namespace {

using engine::Log;

constexpr std::string_view kManifestBundle = engine::AssetBundleManifest::kBundleName;
constexpr std::string_view kExtension = ".unity3d";
// Dependencies still pending after this many checks start the waiting error, every 100th check;
// after twice as many the bundle is fetched without them.
constexpr int kWaitWarnFrom = 300;
constexpr int kWaitGiveUpAfter = 600;

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters stay as they are and the
// result does not depend on the locale.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The size test comes first because the subtraction is unsigned and would wrap round when the name
// is shorter than the ending.
bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// "ui/main.unity3d" gives "main.unity3d"; a name without a slash comes back whole. The result is a
// view into the argument, so it must not outlive that string.
std::string_view FilePart(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

ResourceManager::ResourceManager() : asset_cache_(core::AppConst::AssetCacheSize) {
    RegisterTemplateDecoder();
}

ResourceManager::~ResourceManager() = default;

void ResourceManager::OnDestroy() {
    load_requests_.clear();
}

// GetBundleUrl appends the bundle name directly, so each root has to bring its own trailing
// separator. Initialize overwrites both values.
void ResourceManager::SetRoots(std::string base_url, std::string res_url) {
    base_downloading_url_ = std::move(base_url);
    res_downloading_url_ = std::move(res_url);
}

// The pointer looks into dependencies_ and lasts until UnloadDependencies erases the entry or
// shut-down clears the map. Null means that nothing is recorded, which is also the case for a
// bundle without dependencies.
const std::vector<std::string>* ResourceManager::RecordedDependencies(const std::string& abName) const {
    const auto it = dependencies_.find(abName);
    return it == dependencies_.end() ? nullptr : &it->second;
}

// ---- Names and roots ----

std::string ResourceManager::GetRealAssetPath(const std::string& abName) const {
    // The manifest's name is returned before lower-casing and before the extension is added,
    // because its bundle is stored without one.
    if (abName == kManifestBundle) return abName;
    std::string name = Lower(abName);
    if (!EndsWith(name, kExtension)) name += kExtension;
    // A name with a folder is taken as complete and is not checked against the manifest: "UI/Main"
    // becomes "ui/main.unity3d" whether or not such a bundle exists. A bare "Main" becomes
    // "main.unity3d" and needs the manifest to find its folder.
    if (name.find('/') != std::string::npos) return name;
    if (!manifest_) return {};
    for (const engine::ManifestEntry& entry : manifest_->entries())
        if (FilePart(entry.name) == name) return entry.name;
    // An empty result means the name could not be resolved. LoadAsset and LoadAssetSync turn it
    // into an exception, while UnloadAssetBundle returns quietly.
    return {};
}

namespace {
/// Whether a bundle is read from the data folder rather than the packaged resources: its copy is there,
/// and the data folder's set is complete (its resource list is installed). An extraction that was cut
/// short leaves partial copies, which the next one replaces.
bool FromDataFolder(const std::string& abName) {
    return script::Util::IsFileInDataPath(abName) &&
           script::Util::IsFileInDataPath(std::string(engine::kResourceListName));
}
}  // namespace

// The file-system counterpart of GetBundleUrl, for loads that open the file directly. Both ask
// FromDataFolder, so a bundle comes from the same one of the two places whichever way it is
// loaded.
std::string ResourceManager::GetBundlePath(const std::string& abName) const {
    if (FromDataFolder(abName)) return script::Util::DataPath() + abName;
    return engine::Application::streamingAssetsPath() + "/" + abName;
}

std::string ResourceManager::GetBundleUrl(const std::string& abName) const {
    if (FromDataFolder(abName)) return base_downloading_url_ + abName;
    return res_downloading_url_ + abName;
}

std::vector<std::string> ResourceManager::DependenciesOf(const std::string& abName) const {
    // Without a manifest nothing is known of dependencies; the bundle alone is loaded.
    if (!manifest_) return {};
    // Callers load the listed bundles without looking up further dependencies for them, so they
    // rely on this list naming the indirect ones too.
    return manifest_->GetAllDependencies(abName);
}

// ---- Registry ----

std::shared_ptr<AssetBundleInfo> ResourceManager::Register(const std::string& abName,
                                                           engine::Ref<engine::Bundle> bundle,
                                                           std::int32_t count) {
    // The bundle must not be null, as its scenes are read at once. An existing record of the same
    // name is overwritten without being unloaded, so a caller that may meet one has to check for
    // it or call Forget first.
    auto info = std::make_shared<AssetBundleInfo>();
    info->asset_bundle = std::move(bundle);
    info->dependence_count = count;
    // The running number preserves the registration order, which the map does not; WaitForLoading
    // sorts by it.
    info->order = next_order_++;
    info->scene_names = RegisterBundleScenes(*info->asset_bundle);
    loaded_bundles_[abName] = info;
    return info;
}

// Drops the record whatever its reference count; the count is judged by UnloadAssetBundleInternal.
// The local shared_ptr keeps the record alive past the erase, because its scene names and bundle
// are still needed.
void ResourceManager::Forget(const std::string& abName, bool isThorough) {
    const auto it = loaded_bundles_.find(abName);
    if (it == loaded_bundles_.end()) return;
    const std::shared_ptr<AssetBundleInfo> info = it->second;
    loaded_bundles_.erase(it);
    UnregisterBundleScenes(info->scene_names);
    if (info->asset_bundle) info->asset_bundle->Unload(isThorough);
}

// Hands out a record only while all its recorded dependencies are registered too. If one is gone,
// the result is null although the bundle itself is present, and OnLoadAsset then takes the full
// loading route, which requests the absent dependency again.
std::shared_ptr<AssetBundleInfo> ResourceManager::GetLoadedAssetBundle(const std::string& abName) {
    const auto it = loaded_bundles_.find(abName);
    if (it == loaded_bundles_.end()) return {};
    const auto deps = dependencies_.find(abName);
    if (deps == dependencies_.end()) return it->second;
    for (const std::string& dependency : deps->second) {
        if (loaded_bundles_.count(dependency) == 0) {
            Log::Error(abName + " dependent: " + dependency + "not loaded");
            return {};
        }
    }
    return it->second;
}

// ---- Start-up ----

void ResourceManager::Initialize(const std::string& manifestName, std::function<void()> initOK) {
    base_downloading_url_ = script::Util::GetRelativePath();
    res_downloading_url_ = script::Util::GetStreamingPath();
    // The manifest takes the ordinary request route, so both roots must be set before this call.
    // Its asset type makes OnLoadAssetBundle skip the dependency step, which could know nothing
    // before the manifest is there.
    LoadAsset(AssetType::Manifest, manifestName, {std::string(engine::AssetBundleManifest::kAssetName)},
              [this, initOK = std::move(initOK)](const AssetArray& objs) {
                  if (!objs.empty()) manifest_ = engine::RefCast<engine::AssetBundleManifest>(objs[0]);
                  // Runs even when the result was empty and manifest_ was left as it was, so the
                  // call alone does not prove that a manifest is available.
                  if (initOK) initOK();
              },
              {});
}

// ---- Asynchronous requests ----

void ResourceManager::LoadAsset(AssetType type, const std::string& abName,
                                std::vector<std::string> assetNames, AssetAction action,
                                binding::FunctionRef func) {
    // After shut-down a request is dropped without a callback, so nothing gets registered again
    // once the registry has been emptied.
    if (shut_down_) return;
    const std::string name = GetRealAssetPath(abName);
    if (name.empty()) throw std::invalid_argument("no bundle named " + abName + " in the manifest");
    LoadAssetRequest request;
    request.asset_type = type;
    request.asset_names = std::move(assetNames);
    request.lua_func = std::move(func);
    request.sharp_func = std::move(action);
    // Requests are merged under the resolved name, so different spellings of one bundle share a
    // load. The entry may also belong to LoadOneBundle, which then answers the request when its
    // file is open. Two calls for a bundle not yet loaded give one fetch and dep_times 2.
    if (const auto it = load_requests_.find(name); it != load_requests_.end()) {
        it->second->dep_times += 1;
        it->second->request_list.push_back(std::move(request));
        return;
    }
    auto entry = std::make_shared<LoadRequestInfo>();
    entry->dep_times = 1;
    entry->request_list.push_back(std::move(request));
    // The entry has to be in the map before the task starts: later requests find it there, and the
    // task removes it when it finishes. Adding it afterwards could leave behind an entry that no
    // task clears.
    load_requests_.emplace(name, entry);
    StartTask(OnLoadAsset(type, name, entry));
}

// Parameters are taken by value because the coroutine can outlive the call that started it, and
// references to the caller's strings would dangle after the first suspension.
engine::Task ResourceManager::OnLoadAsset(AssetType type, std::string abName, RequestEntry list) {
    std::shared_ptr<AssetBundleInfo> info = GetLoadedAssetBundle(abName);
    if (info) {
        // Registered already: one reference for the whole entry, however many requests merge into
        // it before it is answered on the next frame.
        info->dependence_count += 1;
        for (const std::string& dependency : DependenciesOf(abName)) {
            // A dependency that a script unloaded directly is skipped.
            if (const auto dep = loaded_bundles_.find(dependency); dep != loaded_bundles_.end())
                dep->second->dependence_count += 1;
        }
        co_await engine::NextFrame{};
    } else {
        engine::Task load = OnLoadAssetBundle(abName, type);
        co_await load;
        // OnLoadAssetBundle returns no result, so success is read from the registry. Null covers a
        // failed fetch as well as a dependency that did not arrive. The entry is then removed
        // without running its callbacks, and a later LoadAsset starts a new attempt.
        info = GetLoadedAssetBundle(abName);
        if (!info) {
            if (const auto it = load_requests_.find(abName); it != load_requests_.end() && it->second == list)
                load_requests_.erase(it);
            Log::Error("OnLoadAsset--->>>" + abName);
            co_return;
        }
        // Read after the load, so it includes claims that joined during it, from LoadAsset or from
        // bundles that depend on this one. Two requests and one dependent bundle give 3, added to
        // the 0 with which OnLoadAssetBundle registers a new record.
        info->dependence_count += list->dep_times;
    }
    if (!list->request_list.empty()) CallbackRequestList(*info, *list);
    // The entry is compared as well as the name: after OnDestroy has cleared the map, a newer
    // request may have put its own entry under this name, and that one belongs to another task.
    if (const auto it = load_requests_.find(abName); it != load_requests_.end() && it->second == list)
        load_requests_.erase(it);
}

engine::Task ResourceManager::OnLoadAssetBundle(std::string abName, AssetType type) {
    const std::string url = GetBundleUrl(abName);
    // The clock starts before the dependency wait, so the cost logged below includes that wait.
    const std::int64_t start = script::Util::GetMilliSeconds();
    if (type != AssetType::Manifest) {
        const std::vector<std::string> dependencies = DependenciesOf(abName);
        if (!dependencies.empty()) {
            // Recorded before anything is loaded; GetLoadedAssetBundle checks against this list,
            // and UnloadDependencies releases the bundles in it.
            dependencies_[abName] = dependencies;
            for (const std::string& dependency : dependencies) {
                // Each dependency gets one claim, placed where its count currently lives: on the
                // record if registered, on the pending entry if loading, or on a new entry. If A
                // and B both need C and C is still loading when B asks, A's entry starts at 1, B
                // raises it to 2, and C is registered with 2.
                if (const auto reg = loaded_bundles_.find(dependency); reg != loaded_bundles_.end()) {
                    reg->second->dependence_count += 1;
                } else if (const auto pending = load_requests_.find(dependency);
                           pending != load_requests_.end()) {
                    pending->second->dep_times += 1;
                } else {
                    auto entry = std::make_shared<LoadRequestInfo>();
                    entry->dep_times = 1;
                    load_requests_.emplace(dependency, std::move(entry));
                    StartTask(LoadOneBundle(dependency));
                }
            }
            // At least one frame, even when every dependency is loaded already.
            int wait_times = 0;
            while (true) {
                bool children_loaded = true;
                for (const std::string& dependency : dependencies) {
                    // An entry leaves the map when its load ends, whether it succeeded or failed.
                    // The wait therefore ends on "no longer pending", and a failed dependency does
                    // not hold this bundle up.
                    if (load_requests_.count(dependency) > 0) {
                        children_loaded = false;
                        break;
                    }
                }
                wait_times += 1;
                // Errors are logged at checks 300, 400, 500 and 600; check 601 is the first above
                // the limit and leaves the loop without waiting another frame.
                if (wait_times >= kWaitWarnFrom) {
                    if (wait_times % 100 == 0)
                        Log::Error(fmt::format("{0}怎么等待了一万年（{1}帧）？检查下是不是循环依赖了！",
                                               abName, wait_times));
                    if (wait_times > kWaitGiveUpAfter) break;
                }
                co_await engine::NextFrame{};
                if (children_loaded) break;
            }
        }
    }

    const engine::Ref<engine::BundleRequest> fetch = engine::Bundle::LoadFromUrl(RequestUrlFor(url));
    // A named awaitable: a temporary one holding a capturing lambda is not safe here.
    const engine::Until fetch_done{[fetch] { return fetch->isDone(); }};
    co_await fetch_done;
    if (fetch->isNetworkError() || fetch->isHttpError()) {
        engine::ReportContentError(fetch->error());
        co_return;
    }
    Log::Info("add bundle " + abName + " cost time " +
              std::to_string(script::Util::GetMilliSeconds() - start));
    // This happens when LoadAssetBundleSync registered the bundle as a dependency during the
    // fetch, or when it was registered all along and GetLoadedAssetBundle rejected it for an
    // absent dependency.
    if (loaded_bundles_.count(abName) > 0) {
        // Registered meanwhile: the existing record serves the requests.
        if (fetch->bundle()) fetch->bundle()->Unload(false);
        co_return;
    }
    if (!fetch->bundle()) {
        Log::Warning("bundle is null :" + abName);
        // Why: the file and what is wrong with it (damaged, foreign, out of bounds).
        engine::ReportContentError(fetch->error().empty() ? abName + ": the bundle could not be read"
                                                          : fetch->error());
        co_return;
    }
    // Registered with no claims, because OnLoadAsset holds the entry and adds its dep_times after
    // this task ends.
    Register(abName, fetch->bundle(), 0);
}

// Loads a bundle wanted as a dependency, from its file path and not through a URL. It does not
// look at dependencies of its own, since the bundle that asked has already requested its whole
// list.
engine::Task ResourceManager::LoadOneBundle(std::string abName) {
    const engine::Ref<engine::BundleRequest> load = engine::Bundle::LoadFromFileAsync(GetBundlePath(abName));
    // A named awaitable: a temporary one holding a capturing lambda is not safe here.
    const engine::Until load_done{[load] { return load->isDone(); }};
    co_await load_done;
    const auto it = load_requests_.find(abName);
    // The entry is looked up after the load so that late claims count. It is gone if OnDestroy
    // cleared the map meanwhile; an empty one then stands in and no callbacks run.
    const RequestEntry entry = it == load_requests_.end() ? std::make_shared<LoadRequestInfo>() : it->second;
    if (load->bundle()) {
        std::shared_ptr<AssetBundleInfo> info;
        if (const auto reg = loaded_bundles_.find(abName); reg != loaded_bundles_.end()) {
            // The synchronous path registered it meanwhile: keep that copy, add the claims to it.
            info = reg->second;
            info->dependence_count += entry->dep_times;
            load->bundle()->Unload(false);
        } else {
            info = Register(abName, load->bundle(), entry->dep_times);
        }
        if (!entry->request_list.empty()) CallbackRequestList(*info, *entry);
    } else {
        Log::Error("bundle is null :" + abName);
        engine::ReportContentError(load->error().empty() ? abName + ": the bundle could not be read"
                                                         : load->error());
    }
    // Reached after a failure too, because OnLoadAssetBundle waits for this entry to disappear.
    // The map is searched again since callbacks may have changed it and made the earlier iterator
    // invalid.
    if (const auto again = load_requests_.find(abName);
        again != load_requests_.end() && again->second == entry)
        load_requests_.erase(again);
}

// ---- Delivery ----

AssetArray ResourceManager::LoadRequested(engine::Bundle& bundle, const LoadAssetRequest& request,
                                          const std::vector<std::string>& names) {
    AssetArray result;
    if (bundle.isScene()) return result;  // a scene bundle only says that it is loaded
    result.reserve(names.size());
    const std::string& own = bundle.builtName();
    // The cache key is the bundle's own name without its extension, then the asset name. The
    // manifest bundle's name has no extension; its one asset bypasses the cache.
    const std::size_t dot = own.rfind('.');
    for (const std::string& name : names) {
        if (own.empty() || dot == std::string::npos) {
            result.push_back(LoadTypedAsset(bundle, name, request.asset_type));
            continue;
        }
        // For the bundle "ui/main.unity3d" and the asset "Logo" the key is "ui/main/Logo". Only
        // the part after the last dot is cut off.
        const std::string key = fmt::format("{0}/{1}", std::string_view(own).substr(0, dot), name);
        std::optional<engine::Ref<engine::Object>> cached;
        if (asset_cache_.TryGetValue(key, cached)) {
            // A hit may hold no object; a null reference is pushed in that case, so that result[i]
            // still belongs to names[i].
            result.push_back(cached ? *cached : engine::Ref<engine::Object>());
            continue;
        }
        engine::Ref<engine::Object> asset = LoadTypedAsset(bundle, name, request.asset_type);
        asset_cache_.Add(key, asset);
        result.push_back(std::move(asset));
    }
    return result;
}

void ResourceManager::CallbackRequestList(AssetBundleInfo& bundleInfo, LoadRequestInfo& list) {
    // The list may grow while its callbacks run (they may request this bundle again); those
    // requests are answered in the same pass. A request is read before its callbacks run, because
    // growing the list moves its elements.
    const engine::Ref<engine::Bundle> bundle = bundleInfo.asset_bundle;
    const std::string bundle_name = bundle.raw() ? bundle.raw()->builtName() : std::string();
    for (std::size_t i = 0; i < list.request_list.size(); ++i) {
        LoadAssetRequest& request = list.request_list[i];
        std::vector<std::string> names = request.asset_names;
        // A request without names asks for all assets of the bundle; their stored paths are cut
        // down to the file part before loading.
        if (names.empty() && bundle) {
            for (const std::string& stored : bundle->assetNames()) names.emplace_back(FilePart(stored));
        }
        // Without a bundle the callbacks still get one null reference per requested name, so code
        // that indexes the array by position stays within bounds.
        AssetArray result = bundle ? LoadRequested(*bundle, request, names) : AssetArray(names.size());
        AssetAction action = std::move(request.sharp_func);
        // A moved-from callable has no guaranteed state, so the slot is emptied explicitly.
        request.sharp_func = nullptr;
        binding::FunctionRef func = std::move(request.lua_func);
        request.lua_func.Release();
        if (action) InvokeHostCallback(bundle_name, [&] { action(result); });
        if (func) {
            // Names are still empty here only if the request gave none and the bundle lists none
            // or is absent. The script then receives the bundle itself in place of an asset array.
            if (names.empty())
                InvokeScriptCallback(func, bundle);
            else
                InvokeScriptCallback(func, result);
            func.Release();
        }
    }
}

// ---- Synchronous path ----

engine::Ref<engine::Bundle> ResourceManager::LoadAssetBundleSync(const std::string& abName) {
    // A BundleError at any step is reported and becomes a null result; dependencies registered
    // before it stay registered. The requested bundle is returned unregistered, and LoadAssetSync
    // records it.
    try {
        // Without a manifest DependenciesOf returns nothing, so a synchronous load that comes
        // before the manifest has arrived fetches it here first.
        if (!manifest_) {
            const std::string manifest_name(kManifestBundle);
            engine::Ref<engine::Bundle> manifest_bundle =
                engine::Bundle::LoadFromFile(GetBundlePath(manifest_name));
            Register(manifest_name, manifest_bundle, 0);
            manifest_ = engine::RefCast<engine::AssetBundleManifest>(LoadTypedAsset(
                *manifest_bundle, engine::AssetBundleManifest::kAssetName, AssetType::Manifest));
        }
        for (const std::string& dependency : DependenciesOf(abName)) {
            if (loaded_bundles_.count(dependency) == 0)
                Register(dependency, engine::Bundle::LoadFromFile(GetBundlePath(dependency)), 0);
        }
        return engine::Bundle::LoadFromFile(GetBundlePath(abName));
    } catch (const engine::BundleError& e) {
        engine::ReportContentError(e.what());
        return {};
    }
}

engine::Ref<engine::Object> ResourceManager::LoadAssetSync(const std::string& path, AssetType type) {
    // The last slash separates bundle and asset: "ui/main/Logo" asks for "Logo" in
    // "ui/main.unity3d".
    const std::size_t slash = path.rfind('/');
    const std::string bundle_part = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string asset_name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string name = GetRealAssetPath(bundle_part);
    if (name.empty()) throw std::invalid_argument("no bundle named " + bundle_part + " in the manifest");
    // A pending entry means that an asynchronous load of this bundle is under way or still running
    // its callbacks. Opening the file here as well would create a second copy, so the caller gets
    // null.
    if (load_requests_.count(name) > 0) {
        Log::Error("同步加载了正在异步加载的bundle，不能混用:" + name);
        return {};
    }
    engine::Ref<engine::Bundle> bundle;
    if (const std::shared_ptr<AssetBundleInfo> info = GetLoadedAssetBundle(name)) {
        bundle = info->asset_bundle;
    } else {
        bundle = LoadAssetBundleSync(name);
        if (!bundle) return {};
        // A copy registered meanwhile (the bundle loaded as its own dependency) is replaced.
        Forget(name, false);
        // Forget has to come before this, because Register replaces the map entry without
        // unloading the old bundle or unregistering its scenes.
        Register(name, bundle, 0);
    }
    if (!bundle) return {};
    // The asset is taken straight from the bundle; the asset cache is neither consulted nor filled
    // on this path.
    return LoadTypedAsset(*bundle, asset_name, type);
}

// ---- Unloading ----

void ResourceManager::UnloadAssetBundle(const std::string& abName, bool isThorough) {
    // The name is resolved as in LoadAsset, so the spelling used for loading also works here. A
    // call gives back one claim and does not necessarily unload the bundle.
    const std::string name = GetRealAssetPath(abName);
    if (name.empty()) return;
    Log::Info(std::to_string(loaded_bundles_.size()) + " assetbundle(s) in memory before unloading " + name);
    UnloadAssetBundleInternal(name, isThorough);
    UnloadDependencies(name, isThorough);
    Log::Info(std::to_string(loaded_bundles_.size()) + " assetbundle(s) in memory after unloading " + name);
}

void ResourceManager::UnloadAssetBundleInternal(const std::string& abName, bool isThorough) {
    const auto it = loaded_bundles_.find(abName);
    if (it == loaded_bundles_.end()) return;
    it->second->dependence_count -= 1;
    // A count going from 3 to 2 keeps the bundle and 1 to 0 drops it. A record registered with 0
    // by the synchronous path goes to -1 and is dropped at the first release.
    if (it->second->dependence_count > 0) return;
    Forget(abName, isThorough);
    Log::Info(abName + " has been unloaded successfully");
}

void ResourceManager::UnloadDependencies(const std::string& abName, bool isThorough) {
    const auto it = dependencies_.find(abName);
    if (it == dependencies_.end()) return;
    // The list is moved out first, since erasing the entry destroys the vector that the loop below
    // walks.
    const std::vector<std::string> dependencies = std::move(it->second);
    dependencies_.erase(it);
    for (const std::string& dependency : dependencies) UnloadAssetBundleInternal(dependency, isThorough);
}

// ---- Shut-down ----

void ResourceManager::ShutDown() {
    pre_scene_.reset();
    // The teardown itself is in the task, so bundles may still be registered when this call
    // returns.
    StartTask(WaitForLoading());
}

engine::Task ResourceManager::WaitForLoading() {
    while (!load_requests_.empty()) co_await engine::NextFrame{};
    // No suspension lies between finding the map empty and setting this flag, so no request can
    // slip in between. Until then LoadAsset still accepts requests, and each new one prolongs the
    // wait.
    shut_down_ = true;
    dependencies_.clear();
    // Copied into a vector because a map cannot be sorted by registration number. The copied
    // pointers also keep the records alive through the loop.
    std::vector<std::pair<std::string, std::shared_ptr<AssetBundleInfo>>> registry(loaded_bundles_.begin(),
                                                                                   loaded_bundles_.end());
    std::sort(registry.begin(), registry.end(),
              [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
    // Bundles go in the order they were registered, whatever their reference counts say, since
    // nobody can release a claim after this point.
    for (auto& [name, info] : registry) {
        UnregisterBundleScenes(info->scene_names);
        if (info->asset_bundle) info->asset_bundle->Unload(true);
    }
    manifest_ = {};
    loaded_bundles_.clear();
    // The base class step runs here and not in ShutDown, so that it follows the wait and the
    // clearing of the registry.
    core::Manager::ShutDown();
}

}  // namespace hollin::assets
