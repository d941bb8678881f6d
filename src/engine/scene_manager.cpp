/*
 * Keeps scene documents by name and replaces the running scene with one built from such a
 * document. LoadScene and LoadSceneAsync record a single pending request, a newer one replacing
 * the older, and ApplyPendingSwitch later carries it out; LoadSceneNow switches at once. Both
 * routes end in Switch, which unloads the old roots, builds the new ones and then tells the
 * listeners. All of it shares one unlocked state.
 */
#include "engine/scene_manager.h"

#include <map>

#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/scene_document.h"
#include "engine/world.h"

namespace hollin::engine {

namespace {
struct Pending {
    std::string name;
    Ref<AsyncOperation> operation;  // empty for a plain LoadScene
    bool ready = false;             // an async load has had its loading frame
};

struct SceneState {
    std::map<std::string, Json> documents;
    std::optional<Pending> pending;
    std::string active;
    std::map<int, std::function<void(const std::string&)>> listeners;
    int next_listener = 1;
};

SceneState& S() {
    static SceneState s;
    return s;
}

void Switch(const std::string& name) {
    auto it = S().documents.find(name);
    if (it == S().documents.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    const Json document = it->second;  // a hook of the old scene may replace the registration
    World::UnloadSceneRoots();
    // Set between unload and build: hooks run by the teardown still read the old name, code run
    // from the build reads the new one.
    S().active = name;
    BuildSceneRoots(document);
    // Iterates over a copy, since a listener may add or remove listeners; one removed during the
    // loop is still called this time.
    auto listeners = S().listeners;
    for (auto& [id, listener] : listeners) listener(name);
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

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    S().pending = Pending{name, {}, true};
}

Ref<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return {};
    }
    auto op = MakeRef<AsyncOperation>();
    S().pending = Pending{name, op, false};
    return op;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    Switch(name);
}

std::string SceneManager::ActiveSceneName() {
    return S().active;
}

int SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    const int id = S().next_listener++;
    S().listeners.emplace(id, std::move(listener));
    return id;
}
void SceneManager::RemoveSceneLoadedListener(int id) {
    S().listeners.erase(id);
}

void SceneManager::ApplyPendingSwitch() {
    auto& s = S();
    if (!s.pending) return;
    Pending& p = *s.pending;
    if (p.operation) {
        // An async load needs at least two calls: the first reports 0.9 and returns, and a later
        // one switches once activation is allowed.
        if (!p.ready) {
            // The loading frame: the document is read; activation waits for the next end of frame.
            p.operation->SetProgress(0.9f);
            p.ready = true;
            return;
        }
        if (!p.operation->allowSceneActivation()) return;
    }
    // Taken out and cleared before Switch, so a load requested by a hook or listener stays pending
    // for the next call.
    Pending done = std::move(*s.pending);
    s.pending.reset();
    Switch(done.name);
    if (done.operation) done.operation->Complete();
}

namespace {
const ProcessState::Registration kReset{ProcessState::Stage::Engine, [] { SceneManager::Reset(); }};
}  // namespace

// The listener counter keeps counting, so an id from before the reset cannot remove a listener
// added afterwards.
void SceneManager::Reset() {
    S().documents.clear();
    S().pending.reset();
    S().active.clear();
    S().listeners.clear();
}

}  // namespace hollin::engine
