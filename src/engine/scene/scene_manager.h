#pragma once
// Scene switching. Scenes are JSON documents registered by name (built in, from a folder, or from
// a scene bundle). A switch replaces every root of the loaded scene, keeping the persistent ones;
// LoadScene performs it at the end of the frame, LoadSceneAsync a frame later with progress.
// A requested scene is built at once, outside the loaded scene (its components' hooks run at the
// switch): a document that cannot be built is refused with an error in the log, like an unknown
// name, and the loaded scene stays. A newer request replaces a pending one.
// Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "engine/base/json_types.h"
#include "engine/scene/async_operation.h"

namespace hollin::engine {

class SceneManager {
  public:
    /// Adds or replaces the document of a scene.
    static void RegisterScene(const std::string& name, Json document);
    static void UnregisterScene(const std::string& name);
    static bool HasScene(const std::string& name);

    /// Requests a switch at the end of this frame. Returns false, having logged why, for an unknown
    /// name or a document that cannot be built.
    static bool LoadScene(const std::string& name);
    /// Requests a switch that completes on a later frame; progress reaches 0.9 before activation.
    /// Returns empty, having logged why, for an unknown name or a document that cannot be built.
    static Ref<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Switches now (start-up, tests). An unknown name is logged and ignored; a document that
    /// cannot be built throws SceneDocumentError and leaves the loaded scene as it was.
    static void LoadSceneNow(const std::string& name);

    static std::string ActiveSceneName();
    /// Called after each switch with the new scene's name.
    static int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
    static void RemoveSceneLoadedListener(int id);

    /// The frame loop's end-of-frame step.
    static void ApplyPendingSwitch();
    /// Forgets every registered scene, listener and pending switch (tests; a fresh player).
    static void Reset();
};

}  // namespace hollin::engine
