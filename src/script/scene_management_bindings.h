#pragma once
// The script face of scene switching, registered as the sub-module "SceneManagement" of the module
// "Engine" that the registration pass has open:
//   SceneManager   LoadScene, LoadSceneAsync, GetActiveScene, GetActiveSceneName, GetSceneByName,
//                  AddSceneLoaded(function(scene)) -> id, RemoveSceneLoaded(id)
//   Scene          a named scene: name, isLoaded, rootCount, IsValid, GetRootGameObjects
// Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

void RegisterSceneManagementBindings(binding::ClassRegistry& registry);

}  // namespace hollin::script
