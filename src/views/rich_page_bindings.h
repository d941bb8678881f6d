#pragma once
// The script faces of the rich text and the tab view, registered into the global module at their
// places:
//   VantorRichText  static Init, Create(width); AddText (text, color, size, with_line, function |
//                   text, color, size | text, color, size, with_line | text, size); AddRect (object |
//                   rectangle transform); DrawOrRefresh; Clear; GetMaxWidth; the properties m_width,
//                   mVertical, m_height, max_width, Rect, MaxElement.
//   PageView        RegIndexCallback(function); SetIndex(index); SetEnable(val); the read-only property
//                   Index; the properties m_Pages (a list of {btn = button, page = object}), m_index,
//                   m_UseButtonHandler, enable.
// Host failures (an absent rectangle, a layout pass before the text template arrived) reach the
// calling script as script errors. Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::views {

void RegisterVantorRichTextBindings(binding::ClassRegistry& registry);
void RegisterPageViewBindings(binding::ClassRegistry& registry);

}  // namespace hollin::views
