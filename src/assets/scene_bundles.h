#pragma once
// Scenes carried by scene bundles: while such a bundle is loaded, its scenes can be switched to.
//
// Each ".scene" document of a scene bundle is registered with the scene manager under two names:
// its path below the scenes folder without the extension ("city/main_city" for the stored
// "Scenes/city/main_city.scene"), which is the path the scene loaders are given, and its file name
// without the extension ("main_city"). Main thread only.

#include <string>
#include <vector>

#include "engine/bundles/bundle.h"

namespace hollin::assets {

/// Registers the scenes of a scene bundle and returns the names registered (none for a bundle that
/// is not a scene bundle). A scene document that cannot be read is logged as an error and skipped.
std::vector<std::string> RegisterBundleScenes(engine::Bundle& bundle);

/// Forgets scenes registered by RegisterBundleScenes.
void UnregisterBundleScenes(const std::vector<std::string>& names);

/// The names a stored scene asset is registered under, path form first.
std::vector<std::string> SceneNamesOf(const std::string& stored_name);

}  // namespace hollin::assets
