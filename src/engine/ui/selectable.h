#pragma once
// Selectables: widgets that can be interacted with (buttons, toggles, sliders, scroll bars,
// dropdowns, input fields), and the button.
//
// A selectable is interactable when its own switch is on and no canvas group above it has
// interactable off. Its visual state (normal, highlighted under the pointer, pressed, selected,
// disabled) tints its target graphic with the matching colour of `colors` at once. Pressing it
// selects it (the event system keeps one selected object, which receives keys and text). Main thread
// only.

#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace hollin::engine::ui {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
    /// Kept as data: tints change at once.
    float fadeDuration = 0.1f;
    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};
Json ToFieldJson(const ColorBlock& b);
void FromFieldJson(ColorBlock& b, const Json& j);

enum class Transition { None = 0, ColorTint = 1 };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    std::string TypeName() const override { return "Selectable"; }

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    /// Own switch and the canvas groups above.
    bool IsInteractable() const;
    void SetInteractable(bool on);
    SelectionState currentSelectionState() const;
    /// Makes this the event system's selected object.
    void Select();
    bool IsPressed() const { return pointer_down_ && pointer_inside_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Re-applies the tint of the current state.
    void UpdateVisualState();

    bool pointer_inside_ = false;
    bool pointer_down_ = false;
    bool has_selection_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
  public:
    std::string TypeName() const override { return "Button"; }
    /// Fires on a click while the button is active and interactable.
    UiEvent<> onClick{"onClick"};
    /// Clicks as a pointer would (a script face's Press, tests).
    void Press();
    void OnPointerClick(PointerEventData& e) override;

  protected:
    void OnDestroyed() override;
};

}  // namespace hollin::engine::ui
