#pragma once
// The script faces of the widgets that scripts reach, registered into the global module at their
// places:
//   GameChooseRotation  SetIndex(index), SetChildCount(count), GetSingleAngle(), SetAngle(val); the
//                       properties angle, obj, child_count.
//   AniEventHandler     RegCallback(func), AniEventCallBack(event_type).
//   ClosePopupOnBg      SetEnable(val).
//   PerspectiveUI       SetOffset(offset); the properties m_Offset, m_FollowScroll, m_useGyro,
//                       m_GyroOffsetMax, m_GyroTransform and m_UILayers (an array of tables with
//                       m_UITransform, m_Offset, m_Factor, m_InitPosition).
//   ColorGroup          SetColor(color), SetInteractable(value); the properties m_Color, m_interactable.
// Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::views::widgets {

void RegisterGameChooseRotationBindings(binding::ClassRegistry& registry);
void RegisterAniEventHandlerBindings(binding::ClassRegistry& registry);
void RegisterClosePopupOnBgBindings(binding::ClassRegistry& registry);
void RegisterPerspectiveUIBindings(binding::ClassRegistry& registry);
void RegisterColorGroupBindings(binding::ClassRegistry& registry);

}  // namespace hollin::views::widgets
