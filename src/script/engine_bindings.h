#pragma once
// The script faces of the engine classes, registered into the module "Engine" that the registration
// pass has open (the engine layer itself knows nothing of scripts):
//   Object, Component, SceneObject, Transform, RectTransform  scene objects and their transforms
//   Application, RuntimePlatform, NetworkReachability         identity, paths, reachability, Quit(code)
//   Time, Log, SettingsStore                                  frame time, the engine log, stored settings
//   AsyncOperation                                            scene switches and loads in progress
//   (SceneManagement: SceneManager, Scene — scene_management_bindings.h)
//   WebRequest                                                GET requests (scripts wait with WaitForRequest)
//   Bundle, BundleRequest, Asset, TextAsset, Texture2D, AudioClip, DocumentAsset   bundles and their assets
//   Resources                                                 the application's built-in resources
//   AudioSource                                               playing clips (PlayClipAtPoint for one-shots)
// Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

void RegisterEngineBindings(binding::ClassRegistry& registry);

}  // namespace hollin::script
