/*
 * Switches toggles on and off and lets a group turn its other members off when one goes on. Clicks
 * and the public setters go through Toggle::Set, which tells the group first, then updates the
 * graphic and fires the event. group_ is the chosen group, while registered_with_ is set only
 * while the toggle is in that group's list; either side clears it on leaving.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace hollin::engine::ui {

// Leaves the old group before joining the new one. A disabled toggle only stores the group, and
// OnEnable registers it later.
void Toggle::SetGroup(const Ref<ToggleGroup>& group) {
    if (registered_with_) registered_with_->Unregister(this);
    registered_with_ = nullptr;
    group_ = group;
    if (group_ && isActiveAndEnabled()) {
        group_->Register(this);
        registered_with_ = group_.get();
        if (is_on_) group_->NotifyToggleOn(this, true);
    }
}

void Toggle::Set(bool on, bool notify) {
    // Members that are already off return here, so a group switching the others off fires no
    // events for them.
    if (is_on_ == on) return;
    // Stored before the group is told, so listeners of the other toggles already see this one as
    // on.
    is_on_ = on;
    if (on && registered_with_) registered_with_->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(this, on);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetRenderAlpha(is_on_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // A group that cannot be empty keeps its toggle on.
    if (is_on_ && registered_with_ && !registered_with_->allowSwitchOff) return;
    SetIsOn(!is_on_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group_ && !registered_with_) {
        group_->Register(this);
        registered_with_ = group_.get();
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (registered_with_) registered_with_->Unregister(this);
    registered_with_ = nullptr;
}

void Toggle::OnDestroyed() {
    onValueChanged.RemoveAllListeners();
    Selectable::OnDestroyed();
}

void Toggle::OnDestroy() {
    if (registered_with_) registered_with_->Unregister(this);
    registered_with_ = nullptr;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(toggles_)) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
    const auto on = ActiveToggles();
    // The first in joining order wins: with the second and third of three on, the second stays on.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Walks a copy, since listeners run by Set may change the member list.
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != on) t->Set(false, notify);
}

void ToggleGroup::OnDestroy() {
    // Members hold a raw pointer to this group, so it is cleared before they could use it again.
    for (Toggle* t : toggles_) t->registered_with_ = nullptr;
    toggles_.clear();
}

}  // namespace hollin::engine::ui
