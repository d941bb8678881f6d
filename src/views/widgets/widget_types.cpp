/*
 * Tells the component type registry about the widget types and the fields it may fill.
 * RegisterWidgetTypes runs one builder chain per type: DefineComponent names the type, Fields()
 * takes a shared list or Field() adds entries one at a time, and Register() ends the chain.
 * Renaming a C++ member does not change its string here, so the registered name stays the same
 * until the string is edited.
 */
#include "views/widgets/widget_types.h"

#include "engine/scene/component_types.h"
#include "views/widgets/ani_event_handler.h"
#include "views/widgets/check_name_length.h"
#include "views/widgets/click_effect.h"
#include "views/widgets/motion_aids.h"
#include "views/widgets/show_rect_val.h"
#include "views/widgets/show_tips.h"
#include "views/widgets/toggle_background.h"
#include "views/widgets/widget_fields.h"

namespace hollin::views::widgets {

// The widgets that scripts reach take their fields from widget_fields.h; the others list theirs here.
void RegisterWidgetTypes() {
    using engine::DefineComponent;
    // ---- Interaction widgets ----
    DefineComponent<ClosePopupOnBg>("ClosePopupOnBg").Fields().Register();
    DefineComponent<ClickEffect>("ClickEffect")
        .Field("effect", &ClickEffect::effect)
        .Field("delay_time", &ClickEffect::delay_time)
        .Register();
    // Start replaces m_tog with the toggle on the object itself and, if there is one, m_img with
    // that toggle's target graphic, so values given here do not outlast it.
    DefineComponent<ToggleSwitch>("ToggleSwitch")
        .Field("m_tog", &ToggleSwitch::m_tog)
        .Field("m_img", &ToggleSwitch::m_img)
        .Register();
    DefineComponent<ToggleHelper>("ToggleHelper").Field("backGroubd", &ToggleHelper::backGroubd).Register();
    DefineComponent<ColorGroup>("ColorGroup").Fields().Register();
    // interval defaults to 0, which picks a new tip every frame, so a template needs to give a
    // positive value for tips that stay up longer.
    DefineComponent<ShowTips>("ShowTips")
        .Field("m_text", &ShowTips::m_text)
        .Field("m_tips", &ShowTips::m_tips)
        .Field("interval", &ShowTips::interval)
        .Register();
    // These fields are outputs: Start looks up rect_trans and Update rewrites the rest each frame,
    // so values given here are replaced when the object has a rectangle transform.
    DefineComponent<ShowRectVal>("ShowRectVal")
        .Field("rect_trans", &ShowRectVal::rect_trans)
        .Field("offsetMin", &ShowRectVal::offsetMin)
        .Field("offsetMax", &ShowRectVal::offsetMax)
        .Field("anchorMin", &ShowRectVal::anchorMin)
        .Field("anchorMax", &ShowRectVal::anchorMax)
        .Field("localPosition", &ShowRectVal::localPosition)
        .Field("position", &ShowRectVal::position)
        .Field("pivot", &ShowRectVal::pivot)
        .Field("sizeDelta", &ShowRectVal::sizeDelta)
        .Field("rect", &ShowRectVal::rect)
        .Field("screen_size", &ShowRectVal::screen_size)
        .Register();
    DefineComponent<CheckNameLengthScript>("CheckNameLengthScript")
        .Field("input", &CheckNameLengthScript::input)
        .Field("CHARACTER_LIMIT", &CheckNameLengthScript::CHARACTER_LIMIT)
        .Field("m_SplitType", &CheckNameLengthScript::m_SplitType)
        .Register();

    // ---- Motion and camera widgets ----
    DefineComponent<PerspectiveUI>("PerspectiveUI").Fields().Register();
    // Both start_obj and angle matter at start: the first picks the child that fixes minz, the
    // second is the angle Start then turns the ring to.
    DefineComponent<GameChooseRotation>("GameChooseRotation").Fields().Register();
    // targetCam has no fallback: while it is unset, Update returns without reading any input.
    DefineComponent<CameraMove>("CameraMove")
        .Field("targetCam", &CameraMove::targetCam)
        .Field("sensitivityMouse", &CameraMove::sensitivityMouse)
        .Field("sensitivetyKeyBoard", &CameraMove::sensitivetyKeyBoard)
        .Field("sensitivetyMouseWheel", &CameraMove::sensitivetyMouseWheel)
        .Register();
    // Start overwrites angle with the object's world angles, so the starting pose comes from the
    // transform and not from this field.
    DefineComponent<Rotate>("Rotate").Field("angle", &Rotate::angle).Register();
    // Start looks source up on the object itself, replacing a value given here.
    DefineComponent<DestroySelfAfterAudio>("DestroySelfAfterAudio")
        .Field("source", &DestroySelfAfterAudio::source)
        .Register();
    DefineComponent<DontDestroy>("DontDestroy").Register();
    DefineComponent<AniEventHandler>("AniEventHandler").Register();
    // target_position and is_set are inputs, while world_position is an output that Update
    // rewrites each frame.
    DefineComponent<debugcanvas>("debugcanvas")
        .Field("texts", &debugcanvas::texts)
        .Field("world_position", &debugcanvas::world_position)
        .Field("target_position", &debugcanvas::target_position)
        .Field("is_set", &debugcanvas::is_set)
        .Register();
}

}  // namespace hollin::views::widgets
