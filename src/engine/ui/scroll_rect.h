#pragma once
// Scroll views: a content rectangle moved inside a viewport by dragging and scrolling.
//
// The normalised position is (0, 0) with the content's bottom-left corner on the viewport's and (1, 1)
// with its top-right corner on the viewport's, per axis; an axis whose content is not larger than the
// viewport reads 0 (or 1 when the content sticks out below the viewport's start). Each change of
// content position or size fires onValueChanged with the normalised position, at most once per frame
// (from LateUpdate) plus once per drag step.
//
// Movement: Unrestricted lets the content go anywhere; Clamped keeps it inside the viewport bounds;
// Elastic lets a drag pull it past them with resistance and springs it back over about `elasticity`
// seconds of game time. With inertia, the content keeps the speed of the drag when released and slows
// by decelerationRate per second (velocity x rate^dt). All motion steps in LateUpdate with the frame's
// scaled delta time, so it is the same however fast frames run. Main thread only.

#include <string>

#include "engine/scene/transform.h"
#include "engine/ui/event_data.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_event.h"

namespace hollin::engine::ui {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    std::string TypeName() const override { return "ScrollRect"; }

    Ref<RectTransform> content;
    /// The clipping area; none means the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    UiEvent<Vector2> onValueChanged{"onValueChanged"};

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;
    void LateUpdate() override;

  private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
    };
    RectTransform* View() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    /// How far the content must move to be back within the view, for a content moved by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    void SetNormalizedPositionAxis(float v, int axis);
    void UpdateScrollbars();
    /// Fires onValueChanged when the content or the view moved or changed size since last time.
    void NotifyIfChanged();

    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 pointer_start_;  // in view space
    Vector2 content_start_;
    Vector2 prev_position_;
    Bounds prev_content_{}, prev_view_{};
    bool has_prev_ = false;
    int hscroll_listener_ = 0, vscroll_listener_ = 0;
    Scrollbar* hscroll_listening_ = nullptr;
    Scrollbar* vscroll_listening_ = nullptr;
};

/// Moves `current` towards `target` like a critically damped spring that takes about `smooth_time`
/// seconds; `velocity` carries the speed from one step to the next.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float delta_time);

}  // namespace hollin::engine::ui
