#pragma once
// The boot component's mode switches, set in the first scene.

#include <cstdint>

namespace hollin::core {

/// Whether the editor loads assets from bundles.
enum class BundleMode : int32_t { DEFAULT = 0, EDITOR_USE_BUNDLE = 1 };
/// Whether the editor loads scripts from bundles.
enum class LuaBundleMode : int32_t { DEFAULT = 0, EDITOR_USE_BUNDLE = 1 };
/// Whether, and where, hot update runs.
enum class UpdateMode : int32_t { MOBILE_UPDATE = 0, NOT_UPDATE = 1, MOBILE_AND_EDITOR_UPDATE = 2 };

}  // namespace hollin::core
