#pragma once
// The built-in first scene "AppEnter": the framework root object "GameManager" with the audio source
// the sound manager plays music on, the store bridge "PlatformManager" on an object of that name when
// its component type is registered, and the boot component Main with a logo time of one second.

#include "engine/base/json_types.h"

namespace hollin::core {

/// The store bridge's component type (it lives above the core; the player registers it).
inline constexpr const char* kPlatformManagerType = "PlatformManager";

/// The scene document of the built-in "AppEnter", as the component types registered now allow.
engine::Json AppEnterSceneDocument();

/// Registers the built-in "AppEnter" with the scene manager unless a scene of that name is
/// registered already (a streaming-assets folder may bring its own). Needs RegisterEngineTypes() and
/// RegisterCoreTypes() before the scene is loaded. Returns whether the built-in document was registered.
bool RegisterFirstScene();

}  // namespace hollin::core
