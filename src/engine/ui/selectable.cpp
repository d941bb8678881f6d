/*
 * Keeps three flags (pointer inside, pointer down, selected) and works the visual state out afresh
 * from them whenever one changes, then pushes the matching colour to the target graphic. Selection
 * makes a round trip: Select only asks the event system, and has_selection_ turns true when
 * OnSelect is called. Losing interactability or being disabled gives the selection back, but only
 * while this object still holds it. The colour block's JSON conversions sit at the top and share
 * one index order.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace hollin::engine::ui {

namespace {
// These are the JSON keys, in the same order as the pointers in Colors(); reordering one list
// alone would store colours under the wrong names.
const char* const kColorNames[] = {"normalColor", "highlightedColor", "pressedColor", "selectedColor",
                                   "disabledColor"};
Color* Colors(ColorBlock& b, int i) {
    Color* all[] = {&b.normalColor, &b.highlightedColor, &b.pressedColor, &b.selectedColor, &b.disabledColor};
    return all[i];
}
}  // namespace

Json ToFieldJson(const ColorBlock& b) {
    Json j = Json::object();
    // Colors() hands out mutable pointers, so the const block is read through a copy.
    ColorBlock copy = b;
    for (int i = 0; i < 5; ++i) {
        const Color c = *Colors(copy, i);
        j[kColorNames[i]] = Json::array({c.r, c.g, c.b, c.a});
    }
    j["colorMultiplier"] = b.colorMultiplier;
    j["fadeDuration"] = b.fadeDuration;
    return j;
}

// Keys that are absent leave the block's present values alone, so a partial object overrides only
// what it names. A colour of three numbers gets alpha 1: [1, 0, 0] reads as opaque red.
void FromFieldJson(ColorBlock& b, const Json& j) {
    if (!j.is_object()) throw FieldError("a colour block is an object, not " + j.dump());
    for (int i = 0; i < 5; ++i)
        if (auto it = j.find(kColorNames[i]); it != j.end())
            *Colors(b, i) = {it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>(),
                             it->size() > 3 ? it->at(3).get<float>() : 1.0f};
    if (auto it = j.find("colorMultiplier"); it != j.end()) b.colorMultiplier = it->get<float>();
    if (auto it = j.find("fadeDuration"); it != j.end()) b.fadeDuration = it->get<float>();
}

bool Selectable::IsInteractable() const {
    return interactable && gameObject() && GroupsAllowInteraction(*gameObject());
}

void Selectable::SetInteractable(bool on) {
    if (interactable == on) return;
    interactable = on;
    // The switch is already off here, so a repaint during the deselection resolves to Disabled.
    // Comparing with the current selection keeps this from clearing another object's.
    if (!on && has_selection_ && EventSystem::currentSelectedGameObject().get() == gameObject())
        EventSystem::SetSelectedGameObject({});
    UpdateVisualState();
}

// The first match wins, so the order is the priority. A press dragged off the widget stops
// counting as Pressed and shows Selected if it holds the selection; moving back in shows Pressed
// again.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (has_selection_) return SelectionState::Selected;
    if (pointer_inside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisualState() {
    if (transition != Transition::ColorTint || !targetGraphic) return;
    Color c;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    const float m = colors.colorMultiplier;
    // The multiplier scales alpha too: the default disabled alpha of 0.5 becomes 1 at a multiplier
    // of 2.
    targetGraphic->SetRenderTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::Select() {
    if (gameObject()) EventSystem::SetSelectedGameObject(Ref<SceneObject>(gameObject()));
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) Select();
    // Recorded even when not interactable, so a widget switched on while the pointer is held
    // inside it shows Pressed.
    pointer_down_ = true;
    UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointer_down_ = false;
    UpdateVisualState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointer_inside_ = true;
    UpdateVisualState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointer_inside_ = false;
    UpdateVisualState();
}

void Selectable::OnSelect() {
    has_selection_ = true;
    UpdateVisualState();
}

void Selectable::OnDeselect() {
    has_selection_ = false;
    UpdateVisualState();
}

void Selectable::OnEnable() {
    UpdateVisualState();
}

void Selectable::OnDisable() {
    // Forgotten here so that a press or hover from before the disabling does not colour the widget
    // when it is enabled again.
    pointer_inside_ = pointer_down_ = false;
    if (has_selection_ && EventSystem::currentSelectedGameObject().get() == gameObject())
        EventSystem::SetSelectedGameObject({});
    has_selection_ = false;
    UpdateVisualState();
}

void Button::OnDestroyed() {
    onClick.RemoveAllListeners();
    Selectable::OnDestroyed();
}

// Pointer clicks come through here as well, so a scripted press obeys the same conditions.
void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke(this);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace hollin::engine::ui
