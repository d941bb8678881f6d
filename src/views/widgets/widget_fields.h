/*
 * Holds one compile-time field list per widget, shared by the type registry and the script faces
 * so that the names cannot drift apart. Each ComponentFields specialisation returns a tuple of
 * entries pairing a name with a member pointer, and NotForScripts marks an entry that scripts do
 * not get, together with the reason. Code that uses a list has to include this header first,
 * because a specialisation must be declared before it is used.
 */
#pragma once
// The field lists of the widgets that scripts reach (see engine/scene/field_list.h), for the type
// registry (widget_types.cpp) and the script faces (widget_bindings.cpp). Main thread only.

#include <tuple>

#include "engine/scene/field_list.h"
#include "views/widgets/close_popup_on_bg.h"
#include "views/widgets/color_group.h"
#include "views/widgets/game_choose_rotation.h"
#include "views/widgets/perspective_ui.h"

namespace hollin::engine {

// Both entries are withheld from scripts but stay in the list for the type registry.
template <>
struct ComponentFields<views::widgets::ClosePopupOnBg> {
    using C = views::widgets::ClosePopupOnBg;
    static constexpr auto Fields() {
        return std::tuple{DeclareField("button", &C::button)
                              .NotForScripts("the closer finds or adds the panel's button itself"),
                          DeclareField("is_enable", &C::is_enable)
                              .NotForScripts("scripts switch the closing with SetEnable")};
    }
};

// minz is left out because Start takes it from the child that start_obj names.
template <>
struct ComponentFields<views::widgets::GameChooseRotation> {
    using C = views::widgets::GameChooseRotation;
    static constexpr auto Fields() {
        return std::tuple{
            DeclareField("angle", &C::angle), DeclareField("obj", &C::obj),
            DeclareField("child_count", &C::child_count),
            DeclareField("start_obj", &C::start_obj)
                .NotForScripts(
                    "read once, at start, for the front depth; scripts turn the ring with SetIndex")};
    }
};

// The layers form a single entry here; the fields inside each one are described by
// Item::kFieldRecord. The start positions and gyro_offset are left out, as they are working state
// that Start sets up.
template <>
struct ComponentFields<views::widgets::PerspectiveUI> {
    using C = views::widgets::PerspectiveUI;
    static constexpr auto Fields() {
        return std::tuple{DeclareField("m_Offset", &C::m_Offset),
                          DeclareField("m_FollowScroll", &C::m_FollowScroll),
                          DeclareField("m_useGyro", &C::m_useGyro),
                          DeclareField("m_GyroOffsetMax", &C::m_GyroOffsetMax),
                          DeclareField("m_GyroTransform", &C::m_GyroTransform),
                          DeclareField("m_UILayers", &C::m_UILayers)};
    }
};

// The two result lists are left out: SetColor and SetInteractable rebuild them on each call, and
// being private they could not be named here anyway.
template <>
struct ComponentFields<views::widgets::ColorGroup> {
    using C = views::widgets::ColorGroup;
    static constexpr auto Fields() {
        return std::tuple{DeclareField("m_Color", &C::m_Color),
                          DeclareField("m_interactable", &C::m_interactable)};
    }
};

}  // namespace hollin::engine
