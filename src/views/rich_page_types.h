#pragma once
// Registers the rich-text and paged-view components with the component type registry so templates can
// carry them: VantorRichText (Rect, m_width, mVertical, MaxElement), PageView (m_Pages as a list of
// {"btn", "page"} references, m_index, m_UseButtonHandler, enable), ScrollPage (ratio, smooting,
// delay) and ScrollPageMark (scrollPage, toggleGroup, togglePrefab). Calling it again is harmless.

namespace hollin::views {

void RegisterRichTextAndPageTypes();

}  // namespace hollin::views
