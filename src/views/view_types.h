#pragma once
// Registers the UI layer's template-readable components with the component type registry, so scenes
// and templates can carry them: LuaBehaviour (data), ButtonHandler, ButtonSound (soundName), UIDepth
// (order) and PanelOrder (order), and the rich-text and paged-view components (views/rich_page_types.h).
// The player calls it once at start; calling it again is harmless.

namespace hollin::views {

void RegisterViewTypes();

}  // namespace hollin::views
