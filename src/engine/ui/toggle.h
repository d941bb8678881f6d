#pragma once
// Toggles and toggle groups.
//
// A click flips a toggle; its check graphic shows while it is on. Each change of state fires
// onValueChanged with the new state. A toggle in a group that is switched on switches the group's
// other toggles off first (each firing its own event); a group that does not allow switching off
// keeps its one toggle on when it is clicked again, and at start turns its first toggle on if none
// is. Main thread only.

#include <string>
#include <vector>

#include "engine/scene/field_list.h"
#include "engine/ui/selectable.h"

namespace hollin::engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    std::string TypeName() const override { return "Toggle"; }

    /// The check mark (or any graphic) shown while on.
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged{"onValueChanged"};

    bool isOn() const { return is_on_; }
    /// Sets the state; fires onValueChanged when it changed.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(const Ref<ToggleGroup>& group);

    void OnPointerClick(PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnDestroyed() override;

  private:
    friend struct engine::ComponentFields<Toggle>;  // its list names the private members
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool is_on_ = true;
    Ref<ToggleGroup> group_;
    ToggleGroup* registered_with_ = nullptr;
};

class ToggleGroup : public Component {
  public:
    std::string TypeName() const override { return "ToggleGroup"; }
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    /// The enabled toggles of the group, in the order they joined.
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    void SetAllTogglesOff(bool notify = true);
    /// At most one on, and one on unless switching off is allowed.
    void EnsureValidState();

  protected:
    void Start() override { EnsureValidState(); }
    void OnDestroy() override;

  private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);

    std::vector<Toggle*> toggles_;  // members register and unregister themselves
};

}  // namespace hollin::engine::ui
