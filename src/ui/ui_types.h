#pragma once
// Registers the UI layer's template-readable components with the component type registry, so scenes
// and templates can carry them: LuaBehaviour (data), ButtonHandler, ButtonSound (soundName), UIDepth
// (order) and PanelOrder (order). The player calls it once at start; calling it again is harmless.

namespace hollin::ui {

void RegisterUiHostTypes();

}  // namespace hollin::ui
