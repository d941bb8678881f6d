#pragma once
// AppView: the host-side loading view, a View component of the first scene.
//
// When created it listens for the update notifications ("UpdataLoading", "UpdateMessage",
// "UpdateExtract", "UpdateProgress", "UpdateFinish", "UpdateTimeout"; removed first and then
// registered, so a re-created view is never listed twice) but ignores every one it receives: the
// loading screen that players see is driven by the scripts. Host code may still feed it: each frame,
// until UpdateProgress has frozen it, the view writes `message` into loading_text and `percent` into
// loading_img, each only if assigned. OpenLoadingPanel opens the template "loading/LoadingPanel" under
// the UI root (tag "GuiCanvas"), reusing a child "LoadingPanel" that is there, and takes its text
// ("background/info") and slider ("background/Slider") from it.
//
// Main thread only.

#include <string>
#include <vector>

#include "core/view.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "update/loading_message.h"

namespace hollin::update {

class GameManager;

class AppView : public core::View {
  public:
    AppView();
    ~AppView() override;

    std::string TypeName() const override { return "AppView"; }

    /// The names the view listens for, in order ("UpdateDownload" is not among them).
    static const std::vector<std::string>& MessageList();

    /// Set in the scene; not used by the host.
    engine::Ref<engine::SceneObject> loading_obj;
    engine::Ref<engine::ui::Text> loading_text;
    engine::Ref<engine::ui::Slider> loading_img;
    /// Set in the scene; not used by the host.
    float loading_size_x = 0;
    /// Set in the scene; not used by the host.
    float max_width = 0;
    /// Once true, the per-frame mirroring stops.
    bool failed = false;
    float percent = 0;

    const std::string& message() const { return message_; }
    void SetMessage(std::string text) { message_ = std::move(text); }

    void OnMessage(core::IMessage& message) override;

    /// Take the message and value; the next frame shows them.
    void UpdateMessage(const LoadingMessage& data);
    void UpdateExtract(const LoadingMessage& data);
    void UpdateDownload(const LoadingMessage& data);
    /// Freezes the view, takes the message and value and shows them at once.
    void UpdateProgress(const LoadingMessage& data);

    /// Opens the loading panel (the manager is not used). The rest happens when the template arrives,
    /// at the earliest one frame later; nothing happens when it cannot be loaded or no resource
    /// manager is registered (logged as an error).
    void OpenLoadingPanel(GameManager* manager);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Take(const LoadingMessage& data);
    /// Writes the message and value into the text and slider that are assigned.
    void Show();
    void PlacePanel(const engine::SceneObject& prefab, engine::Transform& parent);

    std::string message_;
};

/// Registers AppView with the component type registry (the scene sets its fields). Calling it again
/// is harmless.
void RegisterAppViewType();

/// Registers the built-in first scene "AppEnter" with one more object, "AppView", that carries the
/// loading view, unless a first scene is registered already (a streaming-assets folder may bring its
/// own). Registers the view's type too; the scene needs the core types as well. Returns whether the
/// built-in document was registered.
bool RegisterFirstSceneWithAppView();

}  // namespace hollin::update
