#include "engine/scene/scene_manager.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/base/content_error.h"
#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/scene/isolated_call.h"
#include "engine/scene/listener_list.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/world.h"

namespace hollin::engine {

namespace {
struct Pending {
    std::string name;
    // Built when the switch was requested; not live until the switch. Destroyed if the switch
    // never happens (replaced by another request, or a reset).
    std::vector<Ref<SceneObject>> roots;
    Ref<AsyncOperation> operation;  // empty for a plain LoadScene
    bool ready = false;             // an async load has had its loading frame
};

struct SceneState {
    std::map<std::string, Json> documents;
    std::optional<Pending> pending;
    std::string active;
    ListenerList<const std::string&> listeners;
};

SceneState& S() {
    static ProcessLocal<SceneState> s{ProcessState::Stage::Engine,
                                      [](SceneState&) { SceneManager::Reset(); }};
    return *s;
}

void LogUnknown(const std::string& name) {
    ReportContentError("Scene '" + name + "' couldn't be loaded because it has not been registered");
}

/// The roots of a registered scene, built outside the loaded scene. Throws std::out_of_range for
/// an unregistered name and whatever building throws for a document that cannot be built.
std::vector<Ref<SceneObject>> Build(const std::string& name) {
    const Json& document = S().documents.at(name);
    try {
        return BuildSceneObjects(document);
    } catch (const SceneDocumentError&) {
        throw;
    } catch (const std::exception& e) {
        // A value of the wrong JSON type, say: the document cannot be built all the same.
        throw SceneDocumentError(e.what());
    }
}

/// Builds a requested scene, or logs why it cannot be and returns nullopt.
std::optional<std::vector<Ref<SceneObject>>> BuildRequested(const std::string& name) {
    if (!SceneManager::HasScene(name)) {
        LogUnknown(name);
        return std::nullopt;
    }
    try {
        return Build(name);
    } catch (const SceneDocumentError& e) {
        ReportContentError("Scene '" + name + "' couldn't be loaded: " + e.what());
        return std::nullopt;
    }
}

void DiscardPending() {
    auto& s = S();
    if (!s.pending) return;
    Pending dropped = std::move(*s.pending);
    s.pending.reset();
    for (auto& r : dropped.roots) World::DestroyNow(*r);
}

/// Replaces the loaded scene's roots with `roots` (built, not yet live) and tells the listeners.
void Switch(const std::string& name, const std::vector<Ref<SceneObject>>& roots) {
    World::UnloadSceneRoots();
    S().active = name;
    AddSceneRoots(roots);
    S().listeners.Tell([&] { return "a scene-loaded listener of scene '" + name + "'"; }, name);
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, Json document) {
    S().documents.insert_or_assign(name, std::move(document));
}
void SceneManager::UnregisterScene(const std::string& name) {
    S().documents.erase(name);
}
bool SceneManager::HasScene(const std::string& name) {
    return S().documents.count(name) > 0;
}

bool SceneManager::LoadScene(const std::string& name) {
    auto roots = BuildRequested(name);
    if (!roots) return false;
    DiscardPending();
    S().pending = Pending{name, std::move(*roots), {}, true};
    return true;
}

Ref<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto roots = BuildRequested(name);
    if (!roots) return {};
    DiscardPending();
    auto op = MakeRef<AsyncOperation>();
    S().pending = Pending{name, std::move(*roots), op, false};
    return op;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        LogUnknown(name);
        return;
    }
    Switch(name, Build(name));
}

std::string SceneManager::ActiveSceneName() {
    return S().active;
}

int SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    return S().listeners.Add(std::move(listener));
}
void SceneManager::RemoveSceneLoadedListener(int id) {
    S().listeners.Remove(id);
}

void SceneManager::ApplyPendingSwitch() {
    auto& s = S();
    if (!s.pending) return;
    Pending& p = *s.pending;
    if (p.operation) {
        if (!p.ready) {
            // The loading frame: the document is read; activation waits for the next end of frame.
            p.operation->SetProgress(0.9f);
            p.ready = true;
            return;
        }
        if (!p.operation->allowSceneActivation()) return;
    }
    Pending done = std::move(*s.pending);
    s.pending.reset();
    Switch(done.name, done.roots);
    if (done.operation) done.operation->Complete();
}

void SceneManager::Reset() {
    DiscardPending();
    S().documents.clear();
    S().active.clear();
    S().listeners.Clear();
}

}  // namespace hollin::engine
