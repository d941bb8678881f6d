#include "engine/ui/ui_system.h"

#include "engine/base/process_state.h"
#include "engine/input/input.h"
#include "engine/scene/frame_hooks.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_pass.h"

namespace hollin::engine::ui {

namespace {
int g_hook = 0;
}

void UiSystem::Install() {
    RegisterUiTypes();
    if (g_hook) return;
    Input::SetEventListener([](const InputEvent& e) { EventSystem::Process(e); });
    g_hook = FrameHooks::Add([] { BeginFrame(); });
}

void UiSystem::Uninstall() {
    if (!g_hook) return;
    FrameHooks::Remove(g_hook);
    g_hook = 0;
    Input::SetEventListener({});
}

bool UiSystem::Installed() {
    return g_hook != 0;
}

void UiSystem::BeginFrame() {
    Canvas::TellWillRender();
    LayoutPass::Run();
    Input::BeginFrame();
}

namespace {
const ProcessState::Registration kReset{ProcessState::Stage::Engine, [] {
                                            UiSystem::Uninstall();
                                            UiSystem::Reset();
                                        }};
}  // namespace

void UiSystem::Reset() {
    EventSystem::Reset();
    Input::Reset();
    Canvas::ClearWillRenderListeners();
    ClearDecodedTextures();
}

}  // namespace hollin::engine::ui
