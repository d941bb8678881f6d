#pragma once
// Sliders and scroll bars.
//
// A slider holds a value between minValue and maxValue (whole numbers when wholeNumbers is set);
// every change fires onValueChanged with the new value. Pressing or dragging on it moves the value to
// the pointer along its direction; its fill rectangle stretches from the start to the value and its
// handle sits at the value (both by anchors, in their parents). A scroll bar is the same over 0..1
// with a handle of `size`, optionally in numberOfSteps steps; a scroll view drives and follows it.
// Main thread only.

#include <string>

#include "engine/scene/field_list.h"
#include "engine/scene/transform.h"
#include "engine/ui/selectable.h"

namespace hollin::engine::ui {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    std::string TypeName() const override { return "Slider"; }

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    UiEvent<float> onValueChanged{"onValueChanged"};

    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float minValue() const { return min_value_; }
    float maxValue() const { return max_value_; }
    bool wholeNumbers() const { return whole_numbers_; }
    /// Changing the range or rounding clamps the value into it (firing onValueChanged when it moved).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

  protected:
    void OnEnable() override;
    void OnDestroyed() override;

  private:
    friend struct engine::ComponentFields<Slider>;  // its list names the private members
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);

    float min_value_ = 0;
    float max_value_ = 1;
    bool whole_numbers_ = false;
    float value_ = 0;
};

class Scrollbar : public Selectable,
                  public IDragHandler,
                  public IBeginDragHandler,
                  public IInitializePotentialDragHandler {
  public:
    std::string TypeName() const override { return "Scrollbar"; }

    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    UiEvent<float> onValueChanged{"onValueChanged"};

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// The handle's share of the bar, 0..1.
    float size() const { return size_; }
    void SetSize(float s);
    /// 0 or 1: continuous; otherwise values snap to that many steps.
    int numberOfSteps() const { return number_of_steps_; }
    void SetNumberOfSteps(int n);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

  protected:
    void OnEnable() override;
    void OnDestroyed() override;

  private:
    friend struct engine::ComponentFields<Scrollbar>;  // its list names the private members
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);

    float value_ = 0;
    float size_ = 0.2f;
    int number_of_steps_ = 0;
    /// Where in the handle the drag took hold, as a fraction of the handle along the bar.
    float grab_ = 0.5f;
};

/// The point as a fraction of the rectangle along a slider direction (0 at the start), unclamped;
/// empty rectangles give 0.
float FractionAlong(const RectTransform& rect, Vector2 screen, SliderDirection direction);
/// The rectangle's bounds on the screen.
Rect ScreenRect(const RectTransform& rect);

}  // namespace hollin::engine::ui
