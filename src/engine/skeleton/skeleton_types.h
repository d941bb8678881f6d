#pragma once
// Makes the skeleton package known to the engine: the component types SkeletonRenderer,
// SkeletonAnimation and SkeletonGraphic (for scenes, templates and cloning) and the ".skeleton" asset
// decoder (skeleton_data.h). Call once at start-up, after the engine's own types. Main thread only.

namespace hollin::engine::skeleton {

void RegisterSkeletonTypes();

}  // namespace hollin::engine::skeleton
