/*
 * Converts between a pointer position, a value and the anchors of the child rectangles, for a
 * slider over any range and a scroll bar over 0..1. Input goes through FractionAlong to a fraction
 * of the track, then through the value setter to Set, which limits it, stores it, moves the
 * anchors and only then notifies. AnchorAlong and FractionAlong both flip for reversed directions,
 * so the rest of the code counts from the start of the direction. A scroll bar also remembers
 * where its handle was gripped, which a press must set before dragging uses it.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"

namespace hollin::engine::ui {

namespace {
bool Horizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
/// Sets the anchors of `r` along the axis to [lo, hi] (fractions from the start of the direction); its
/// anchored position is kept, so a fill with zero offsets spans exactly the anchors.
void AnchorAlong(RectTransform& r, SliderDirection d, float lo, float hi) {
    const int axis = Horizontal(d) ? 0 : 1;
    if (Reversed(d)) {
        // Flipping also swaps the ends: right to left, [0, 0.25] becomes [0.75, 1]. Both are
        // computed before either is overwritten.
        const float a = 1 - hi, b = 1 - lo;
        lo = a;
        hi = b;
    }
    // Read before the anchors change and written back last, so that the anchor setters cannot
    // leave it altered.
    const Vector2 anchored = r.anchoredPosition();
    Vector2 mn = r.anchorMin(), mx = r.anchorMax();
    (axis == 0 ? mn.x : mn.y) = lo;
    (axis == 0 ? mx.x : mx.y) = hi;
    r.SetAnchorMin(mn);
    r.SetAnchorMax(mx);
    r.SetAnchoredPosition(anchored);
}
/// The rectangle that a value's position is measured in: the handle's or fill's parent, else `own`.
RectTransform* TrackOf(const Ref<RectTransform>& handle, const Ref<RectTransform>& fill, RectTransform* own) {
    // The handle's parent is preferred; a reference that is unset or whose parent is no
    // RectTransform falls through to the next choice.
    for (const auto* r : {&handle, &fill})
        if (*r)
            if (auto* p = dynamic_cast<RectTransform*>((*r)->parent())) return p;
    return own;
}
}  // namespace

// Takes the extremes of all four corners, so a rotated rectangle yields its axis-aligned bounding
// box.
Rect ScreenRect(const RectTransform& rect) {
    const auto c = rect.GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float FractionAlong(const RectTransform& rect, Vector2 p, SliderDirection d) {
    const Rect r = ScreenRect(rect);
    const bool h = Horizontal(d);
    const float len = h ? r.width : r.height;
    if (len <= 0) return 0;
    // With a track starting at x 100 and 200 wide, a pointer at x 150 gives 0.25, or 0.75 from
    // right to left.
    const float f = h ? (p.x - r.x) / len : (p.y - r.y) / len;
    return Reversed(d) ? 1 - f : f;
}

// ---- Slider ----

float Slider::ClampValue(float v) const {
    // The bounds may be given in reverse, and std::clamp needs the lower one first.
    const float lo = std::min(min_value_, max_value_), hi = std::max(min_value_, max_value_);
    v = std::clamp(v, lo, hi);
    if (whole_numbers_) v = std::round(v);
    return v;
}

float Slider::value() const {
    return ClampValue(value_);
}

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    // An unchanged value still redraws because the range may have moved: raising the maximum from
    // 1 to 2 with the value at 1 takes the handle from the end to the middle. No event fires for
    // that.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    // Stored and drawn before the event, so a listener that reads the slider finds the new value.
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(this, v);
}

void Slider::SetMinValue(float v) {
    min_value_ = v;
    Set(value_, true);
}
// Lowering the maximum to 5 with the value at 8 stores 5 and notifies; the 8 is not remembered if
// the maximum rises again.
void Slider::SetMaxValue(float v) {
    max_value_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
    whole_numbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero. A reversed range works below, as both differences are negative:
    // from 10 to 0, the value 7.5 gives 0.25.
    if (max_value_ == min_value_) return 0;
    return std::clamp((value() - min_value_) / (max_value_ - min_value_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(min_value_ + (max_value_ - min_value_) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (fillRect) AnchorAlong(*fillRect, direction, 0, n);
    // Both anchors at the same point give the handle a position without stretching it.
    if (handleRect) AnchorAlong(*handleRect, direction, n, n);
}

// Anchors are fractions of the parent, so measuring the pointer in that same parent puts the
// handle under it.
void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* track =
        TrackOf(handleRect, fillRect, gameObject() ? gameObject()->rectTransform() : nullptr);
    if (!track) return;
    SetNormalizedValue(FractionAlong(*track, e.position, direction));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnDestroyed() {
    onValueChanged.RemoveAllListeners();
    Selectable::OnDestroyed();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigned directly rather than through Set, so enabling does not notify.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

// ---- Scrollbar ----

void Scrollbar::Set(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Five steps leave four intervals: 0.6 becomes 2.4, rounds to 2 and gives 0.5. One step is
    // excluded because it would divide by zero.
    if (number_of_steps_ > 1) v = std::round(v * (number_of_steps_ - 1)) / (number_of_steps_ - 1);
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(this, v);
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    number_of_steps_ = std::clamp(n, 0, 11);
    Set(value_, true);
}

void Scrollbar::UpdateVisuals() {
    if (!handleRect) return;
    // The handle can travel only the part of the bar it does not cover: at size 0.2, value 0.5
    // spans 0.4 to 0.6 and value 1 spans 0.8 to 1.
    const float start = value_ * (1 - size_);
    AnchorAlong(*handleRect, direction, start, start + size_);
}

void Scrollbar::UpdateDrag(const PointerEventData& e) {
    RectTransform* track = handleRect ? dynamic_cast<RectTransform*>(handleRect->parent()) : nullptr;
    if (!track) return;
    const float f = FractionAlong(*track, e.position, direction);
    const float free = 1 - size_;
    // Inverts the formula in UpdateVisuals after taking off the grip: at size 0.2 and grip 0.5, a
    // pointer at 0.7 gives (0.7 - 0.1) / 0.8 = 0.75. A handle that fills the bar has nowhere to
    // go, so the value is 0.
    SetValue(free <= 0 ? 0 : (f - grab_ * size_) / free);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable() || !handleRect) return;
    // A press on the handle holds it where it was pressed; elsewhere the handle centres on the press.
    RectTransform* track = dynamic_cast<RectTransform*>(handleRect->parent());
    if (!track) return;
    const float f = FractionAlong(*track, e.position, direction);
    const float start = value_ * (1 - size_);
    // With the handle over 0.4 to 0.6, a press at 0.45 grips it at 0.25 and the update below
    // leaves the value at 0.5. A press at 0.9 misses it and brings the value to 1.
    grab_ = (f >= start && f <= start + size_ && size_ > 0) ? (f - start) / size_ : 0.5f;
    UpdateDrag(e);
}

// Nothing to do, since OnPointerDown has already set the grip.
void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e);
}

void Scrollbar::OnDestroyed() {
    onValueChanged.RemoveAllListeners();
    Selectable::OnDestroyed();
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace hollin::engine::ui
