#pragma once
// The built-in first scene "AppEnter": the framework root object "GameManager" and the boot
// component Main with a logo time of one second.

#include "engine/json_types.h"

namespace hollin::core {

/// The scene document of the built-in "AppEnter".
engine::Json AppEnterSceneDocument();

/// Registers the built-in "AppEnter" with the scene manager unless a scene of that name is
/// registered already (a streaming-assets folder may bring its own). Needs RegisterCoreTypes()
/// before the scene is loaded. Returns whether the built-in document was registered.
bool RegisterFirstScene();

}  // namespace hollin::core
