#pragma once
// The script faces of the engine's UI toolkit and input, registered into the module "Engine" that the
// registration pass has open, with its sub-modules:
//   Engine          Canvas, CanvasGroup, RenderMode, TextAnchor; Input, KeyCode, TouchPhase
//   Engine.UI       Graphic, Image, RawImage, Text, Shadow, Outline, Mask, RectMask2D, Selectable,
//                   Button, Toggle, ToggleGroup, Slider, Scrollbar, ScrollRect, Dropdown, InputField,
//                   LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup,
//                   ContentSizeFitter, AspectRatioFitter and their enumerations
//   Engine.UI.Extensions  GradientDirection, GradientMode, Gradient, UIPrimitive, UICircle, UILine
//                   (engine_ui_extension_bindings.h)
//   Engine.EventSystems  EventSystem (the pointer and selection state)
//   Engine.Events   UIEvent: a widget's click or value-changed event (`button.onClick`,
//                   `toggle.onValueChanged`, `input.onEndEdit`, ...) with AddListener(function),
//                   RemoveListener(function), RemoveAllListeners() and GetListenerCount().
// A script function added as a listener is called with the event's arguments (none for a click; the
// new state, value, position or index; the text for input fields); a script error in it is reported
// and the other listeners still run. The widget keeps the function until it is removed or the widget
// is destroyed. InputField.onValidateInput takes a function (text, caret index, character code) that
// returns the character to insert, as a code or a one-character string; nil, 0 or "" refuses it.
// KeyCode names the keys that Input reads (KeyCode.Escape is "escape"), so scripts may pass either.
// Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

void RegisterEngineUiBindings(binding::ClassRegistry& registry);

}  // namespace hollin::script
