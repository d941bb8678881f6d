#include "script/scene_management_bindings.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "binding/binding.h"
#include "engine/async_operation.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "script/script_errors.h"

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

/// Registers `fn` to hear of every switch with the new scene. The listener outlives nothing it
/// needs: once the script state that gave the function is gone, the listener removes itself at the
/// next switch instead of staying behind for every later state.
int AddSceneLoaded(FunctionRef fn) {
    if (!fn) throw binding::HostError("SceneManager.AddSceneLoaded: the listener is nil");
    auto id = std::make_shared<int>(0);
    *id = SceneManager::AddSceneLoadedListener([fn = std::move(fn), id](const std::string& name) mutable {
        if (!fn) {
            SceneManager::RemoveSceneLoadedListener(*id);
            return;
        }
        try {
            fn.Invoke(ViewOf(name));
        } catch (const binding::ScriptError& e) {
            ScriptErrors::Report(e);
        }
    });
    return *id;
}

}  // namespace

void RegisterSceneManagementBindings(ClassRegistry& r) {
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
        .Static("AddSceneLoaded", [](FunctionRef fn) { return AddSceneLoaded(std::move(fn)); })
        .Static("RemoveSceneLoaded", [](int id) { SceneManager::RemoveSceneLoadedListener(id); });
    r.EndModule();
}

}  // namespace hollin::script
