#include "script/faces/faces.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "binding/binding.h"
#include "engine/scene/async_operation.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "script/util/script_callback.h"

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::FunctionRef;
using engine::Ref;
using engine::SceneManager;

/// A scene as scripts hold it: a name that may or may not be registered, and may be the loaded one.
/// It stays valid across switches; what it reports follows the scene manager at the time of asking.
class SceneView final : public engine::Object {
  public:
    explicit SceneView(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool IsValid() const { return SceneManager::HasScene(name_) || isLoaded(); }
    bool isLoaded() const { return !name_.empty() && SceneManager::ActiveSceneName() == name_; }
    /// The loaded scene's roots; none for a scene that is not the loaded one.
    std::vector<Ref<engine::SceneObject>> GetRootGameObjects() const {
        if (!isLoaded()) return {};
        return engine::World::SceneRoots();
    }

  private:
    std::string name_;
};

Ref<SceneView> ViewOf(std::string name) {
    return engine::MakeRef<SceneView>(std::move(name));
}

}  // namespace

void RegisterSceneManagementFaces(ClassRegistry& r) {
    r.BeginModule("SceneManagement");
    r.Class<SceneView>("Scene")
        .Base<engine::Object>()
        .Property("name", [](const SceneView& s) { return s.name(); })
        .Property("isLoaded", [](const SceneView& s) { return s.isLoaded(); })
        .Property("rootCount",
                  [](const SceneView& s) { return static_cast<int>(s.GetRootGameObjects().size()); })
        .Method("IsValid", [](const SceneView& s) { return s.IsValid(); })
        .Method("GetRootGameObjects", [](const SceneView& s) { return s.GetRootGameObjects(); });

    r.StaticClass("SceneManager")
        // A scene that is unknown or cannot be built is refused: false, and nil for the async form.
        .Static("LoadScene", [](const std::string& name) { return SceneManager::LoadScene(name); })
        .Static("LoadSceneAsync", [](const std::string& name) { return SceneManager::LoadSceneAsync(name); })
        .Static("GetActiveScene", [] { return ViewOf(SceneManager::ActiveSceneName()); })
        .Static("GetActiveSceneName", [] { return SceneManager::ActiveSceneName(); })
        .Static("GetSceneByName", [](const std::string& name) { return ViewOf(name); })
        // AddSceneLoaded(function(scene)) -> id: told after each switch with the new scene.
        .Static("AddSceneLoaded",
                [](FunctionRef fn) {
                    return AddSelfRemovingListener<Ref<SceneView>>(
                        "SceneManager.AddSceneLoaded", std::move(fn),
                        [](std::function<void(Ref<SceneView>)> told) {
                            return SceneManager::AddSceneLoadedListener(
                                [told = std::move(told)](const std::string& name) { told(ViewOf(name)); });
                        },
                        [](int id) { SceneManager::RemoveSceneLoadedListener(id); });
                })
        .Static("RemoveSceneLoaded", [](int id) { SceneManager::RemoveSceneLoadedListener(id); });
    r.EndModule();
}

}  // namespace hollin::script
