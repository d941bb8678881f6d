#pragma once
// The records of the bundle loader: registered bundles, asynchronous requests, pending bundles.
//
// Plain data owned by the resource manager. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/asset_type.h"
#include "binding/function_ref.h"
#include "engine/base/object.h"
#include "engine/bundles/bundle.h"

namespace hollin::assets {

/// What a load delivers: one entry per asset name, in order; an entry is empty for an asset the
/// bundle does not have.
using AssetArray = std::vector<engine::Ref<engine::Object>>;
/// A host callback of a load.
using AssetAction = std::function<void(const AssetArray&)>;

/// One registered bundle.
struct AssetBundleInfo {
    engine::Ref<engine::Bundle> asset_bundle;
    /// The reference count; the bundle is unloaded when an unload brings it to 0 or below.
    std::int32_t dependence_count = 0;
    /// Registration order, for the shut-down that unloads in registry order.
    std::uint64_t order = 0;
    /// The scene names this bundle made loadable (scene bundles only).
    std::vector<std::string> scene_names;
};

/// One asynchronous request.
struct LoadAssetRequest {
    AssetType asset_type = AssetType::Template;
    /// The asset names to deliver, in order; empty means every asset of the bundle.
    std::vector<std::string> asset_names;
    /// The script callback; released after its call.
    binding::FunctionRef lua_func;
    /// The host callback; cleared after its call.
    AssetAction sharp_func;
};

/// One pending bundle: the requests merged into its load and the claims collected meanwhile.
struct LoadRequestInfo {
    std::vector<LoadAssetRequest> request_list;
    /// Claims on the bundle while it is pending (merged requests and other loads that need it);
    /// added to its reference count when its load completes.
    std::int32_t dep_times = 0;
};

}  // namespace hollin::assets
