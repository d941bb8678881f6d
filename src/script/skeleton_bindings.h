#pragma once
// The script face of the skeletal-animation package, registered into the module "Skeleton" that the
// registration pass has open:
//   SkeletonData       the data of a skeleton (a ".skeleton" asset): size, and the names of its
//                      animations, bones, slots and skins;
//   AnimationState     SetAnimation, AddAnimation, ClearTrack, ClearTracks, GetCurrent, timeScale, and
//                      the callbacks OnStart, OnInterrupt, OnEnd, OnComplete (function(entry)) and
//                      OnEvent (function(entry, event));
//   TrackEntry         an animation on a track: its times, loop and speed, and the same callbacks;
//   Event              an event as it fires: name, intValue, floatValue, stringValue, time;
//   SkeletonRenderer, SkeletonAnimation, SkeletonGraphic   the components, with their settings, their
//                      AnimationState and the update callbacks OnUpdateLocal and OnUpdateComplete
//                      (function(component)).
// Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

void RegisterSkeletonBindings(binding::ClassRegistry& registry);

}  // namespace hollin::script
