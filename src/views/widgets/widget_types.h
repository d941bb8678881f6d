#pragma once
// Registers the interaction, motion and camera widgets with the component type registry, so scenes
// and templates can carry them with their fields: ClosePopupOnBg, ClickEffect, ToggleSwitch,
// ToggleHelper, ColorGroup, ShowTips, ShowRectVal, CheckNameLengthScript, PerspectiveUI,
// GameChooseRotation, CameraMove, Rotate, DestroySelfAfterAudio, DontDestroy, AniEventHandler and
// debugcanvas. The player calls it once at start; calling it again is harmless.

namespace hollin::views::widgets {

void RegisterWidgetTypes();

}  // namespace hollin::views::widgets
