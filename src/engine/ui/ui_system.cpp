/*
 * Ties the toolkit to the engine through one frame hook and one input listener, with the stored
 * hook id doubling as the installed flag.
 */
#include "engine/ui/ui_system.h"

#include "engine/base/process_local.h"
#include "engine/input/input.h"
#include "engine/scene/frame_hooks.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_pass.h"

namespace hollin::engine::ui {

namespace {
/// The frame hook's id while the toolkit is installed; a reset uninstalls it.
int& Hook() {
    static ProcessLocal<int> hook{ProcessState::Stage::Engine, [](int&) { UiSystem::Uninstall(); }};
    return *hook;
}
}  // namespace

void UiSystem::Install() {
    // Comes before the installed check, so registration repeats on each call.
    RegisterUiTypes();
    if (Hook()) return;
    Input::SetEventListener([](const InputEvent& e) { EventSystem::Process(e); });
    Hook() = FrameHooks::Add([] { BeginFrame(); });
}

void UiSystem::Uninstall() {
    if (!Hook()) return;
    FrameHooks::Remove(Hook());
    Hook() = 0;
    Input::SetEventListener({});
}

bool UiSystem::Installed() {
    return Hook() != 0;
}

void UiSystem::BeginFrame() {
    // Listeners run first, so what they change is still picked up by this frame's layout.
    Canvas::TellWillRender();
    LayoutPass::Run();
    Input::BeginFrame();
}

// Leaves the hook and the types in place: the toolkit stays installed.
void UiSystem::Reset() {
    EventSystem::Reset();
    Input::Reset();
    Canvas::ClearWillRenderListeners();
    ClearDecodedTextures();
}

}  // namespace hollin::engine::ui
