/*
 * Moves a content rectangle within a view in answer to drags, wheel steps, scroll bars and its own
 * speed. Positions are judged by comparing two boxes in the view's local space, and
 * CalculateOffset turns a gap between them into the correction that dragging, scrolling and
 * LateUpdate apply. Drag handlers set the position directly, while LateUpdate measures the drag's
 * speed, then glides or springs once the drag has ended. These paths finish in NotifyIfChanged,
 * which refreshes the scroll bars and fires the event only if a box differs from the last one
 * recorded.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/axis.h"

namespace hollin::engine::ui {

namespace {
/// How far a drag of `overstretching` past the bounds shows, for a view of `view_size`.
float RubberDelta(float overstretching, float view_size) {
    if (view_size <= 0) return 0;
    // The result grows ever more slowly and stays below `view_size`. In a view of 100, a pull of
    // 100 gives (1 - 1 / 1.55) * 100, about 35.
    return (1 - 1 / (std::fabs(overstretching) * 0.55f / view_size + 1)) * view_size *
           (overstretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt) {
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2 / smooth_time;
    const float x = omega * dt;
    // Approximates e^-x without an exponential. With a smooth time of 0.1 and dt of 0.02, x is 0.4
    // and the decay about 0.67.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

// May return null when there is no viewport and no game object, so callers check it.
RectTransform* ScrollRect::View() const {
    if (viewport) return viewport.get();
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    if (!v) return {};
    const Rect r = v->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* v = View();
    if (!content || !v) return {};
    // Starts inside out so that the first corner sets both ends. Using all four corners gives the
    // enclosing box even for a rotated content.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vector3& w : content->GetWorldCorners()) {
        const Vector3 p = v->InverseTransformPoint(w);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // A content smaller than the view is kept as large as the view, around its pivot.
    const Bounds view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = At(view.size(), axis) - At(b.size(), axis);
        if (excess > 0) {
            const float pivot = At(content->pivot(), axis);
            // The pivot decides which side takes the padding. A content 40 high in a view of 100
            // has an excess of 60; with pivot 1 it all goes below, so the content stays at the
            // top.
            At(b.min, axis) -= excess * pivot;
            At(b.max, axis) += excess * (1 - pivot);
        }
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    Bounds c = ContentBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        const float mn = At(c.min, axis) + At(delta, axis), mx = At(c.max, axis) + At(delta, axis);
        // A view of 0..100 and a content of 0..300 moved by 20 leaves a gap at the start, so the
        // offset is -20. ContentBounds makes the content at least as large as the view, so both
        // ends cannot gape at once.
        if (mn > At(view.min, axis))
            At(offset, axis) = At(view.min, axis) - mn;
        else if (mx < At(view.max, axis))
            At(offset, axis) = At(view.max, axis) - mx;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    if (!content) return;
    const Vector2 now = content->anchoredPosition();
    // A switched-off axis keeps its current position, whatever the caller computed for it.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) content->SetAnchoredPosition(p);
}

Vector2 ScrollRect::normalizedPosition() const {
    const Bounds view = ViewBounds(), c = ContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        // `free` is the distance the content can travel. With a view starting at 0 and 100 long,
        // and a content starting at -50 and 300 long, the position is 50 / 200 = 0.25. Next to no
        // travel would mean dividing by about zero, hence the separate case.
        const float free = At(c.size(), axis) - At(view.size(), axis);
        if (free <= 0.001f)
            At(out, axis) = At(view.min, axis) > At(c.min, axis) ? 1.0f : 0.0f;
        else
            At(out, axis) = (At(view.min, axis) - At(c.min, axis)) / free;
    }
    return out;
}

void ScrollRect::SetNormalizedPositionAxis(float v, int axis) {
    if (!content) return;
    const Bounds view = ViewBounds(), c = ContentBounds();
    const float free = At(c.size(), axis) - At(view.size(), axis);
    // The inverse of normalizedPosition: 0.25 with 200 free puts the content's start 50 before the
    // view's. `v` is not clamped, so values outside 0..1 place the content past an edge.
    const float want_min = At(view.min, axis) - v * free;
    const float move = want_min - At(c.min, axis);
    Vector2 p = content->anchoredPosition();
    At(p, axis) += move;
    if (std::fabs(move) > 0.01f) {
        content->SetAnchoredPosition(p);
        // Otherwise leftover speed would carry the content away from the place just set.
        At(velocity_, axis) = 0;
    }
    NotifyIfChanged();
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedPositionAxis(p.x, 0);
    SetNormalizedPositionAxis(p.y, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (!v || !content || !isActiveAndEnabled()) return;
    const Vector3 p = v->InverseTransformPoint({e.position.x, e.position.y, 0});
    // OnDrag measures from these two starting points instead of adding up steps, so corrections at
    // an edge do not accumulate.
    pointer_start_ = {p.x, p.y};
    content_start_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (!dragging_ || !v || !content) return;
    const Vector3 p3 = v->InverseTransformPoint({e.position.x, e.position.y, 0});
    const Vector2 delta = Vector2{p3.x, p3.y} - pointer_start_;
    Vector2 position = content_start_ + delta;
    // The boxes describe the content where it is now, so the wanted position is passed as a
    // difference from the current one.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        // `position` now sits exactly at the edge. For a pull 100 past it in a view of 100, the
        // offset is -100 and RubberDelta about -35, so subtracting it shows the content 35 past
        // the edge.
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0)
                At(position, axis) -= RubberDelta(At(offset, axis), At(view.size(), axis));
    }
    SetContentAnchoredPosition(position);
    NotifyIfChanged();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    Vector2 delta = e.scrollDelta;
    // Wheel up moves the content down, showing what is above.
    delta.y = -delta.y;
    // With one axis enabled, the larger wheel component drives it, so a plain vertical wheel also
    // scrolls a horizontal list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is corrected here; an Elastic content may pass the edge and is sprung back in
    // LateUpdate.
    if (movementType == MovementType::Clamped)
        position = position + CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    scrolling_ = true;
    NotifyIfChanged();
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::deltaTime();
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{}) && dt > 0) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = At(velocity_, axis);
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                // A wheel step in this frame triples the spring's time, so the pull back does not
                // fight the scrolling as hard.
                const float smooth = scrolling_ ? elasticity * 3 : elasticity;
                At(position, axis) =
                    SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
            } else if (inertia) {
                // The power makes slowing independent of frame rate: two steps of 0.25 s leave the
                // same speed as one of 0.5 s. Below 1 unit a second the content stops instead of
                // creeping on.
                speed *= std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(position, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position = position + CalculateOffset(position - content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        const Vector2 now = content->anchoredPosition();
        const Vector2 fresh = (now - prev_position_) * (1 / dt);
        // Blends the measured speed in to even out jerky pointer steps: a frame of 0.02 s moves
        // the velocity a fifth of the way, one of 0.1 s or longer replaces it.
        const float t = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (fresh - velocity_) * t;
    }
    prev_position_ = content->anchoredPosition();
    scrolling_ = false;
    NotifyIfChanged();
}

void ScrollRect::UpdateScrollbars() {
    const Bounds view = ViewBounds(), c = ContentBounds();
    const Vector2 n = normalizedPosition();
    if (horizontalScrollbar) {
        horizontalScrollbar->SetSize(c.size().x > 0 ? std::clamp(view.size().x / c.size().x, 0.0f, 1.0f) : 1);
        // Set without notifying, because the listeners from OnEnable would turn the value into
        // another content move.
        horizontalScrollbar->SetValueWithoutNotify(n.x);
    }
    if (verticalScrollbar) {
        verticalScrollbar->SetSize(c.size().y > 0 ? std::clamp(view.size().y / c.size().y, 0.0f, 1.0f) : 1);
        verticalScrollbar->SetValueWithoutNotify(n.y);
    }
}

void ScrollRect::NotifyIfChanged() {
    if (!content) return;
    const Bounds view = ViewBounds(), c = ContentBounds();
    const bool changed = !has_prev_ || c.min != prev_content_.min || c.max != prev_content_.max ||
                         view.min != prev_view_.min || view.max != prev_view_.max;
    if (!changed) return;
    // Recorded before the event fires, so a listener that calls back in is compared with the new
    // boxes and does not fire again unless something moved.
    has_prev_ = true;
    prev_content_ = c;
    prev_view_ = view;
    UpdateScrollbars();
    onValueChanged.Invoke(this, normalizedPosition());
}

void ScrollRect::OnEnable() {
    // The scroll bars move the content when a person drags them.
    if (horizontalScrollbar) {
        // Remembers which bar was subscribed, since the public field may be pointed at another bar
        // before OnDisable.
        hscroll_listening_ = horizontalScrollbar.get();
        hscroll_listener_ = horizontalScrollbar->onValueChanged.AddListener(
            [this](float v) { SetHorizontalNormalizedPosition(v); });
    }
    if (verticalScrollbar) {
        vscroll_listening_ = verticalScrollbar.get();
        vscroll_listener_ = verticalScrollbar->onValueChanged.AddListener(
            [this](float v) { SetVerticalNormalizedPosition(v); });
    }
    // Keeps the first drag frame from measuring speed against an outdated position.
    if (content) prev_position_ = content->anchoredPosition();
}

void ScrollRect::OnDestroyed() {
    onValueChanged.RemoveAllListeners();
    Component::OnDestroyed();
}

void ScrollRect::OnDisable() {
    // The listener id belongs to the bar it came from, so it is removed only if the field still
    // refers to that bar.
    if (hscroll_listening_ && horizontalScrollbar.get() == hscroll_listening_)
        horizontalScrollbar->onValueChanged.RemoveListener(hscroll_listener_);
    if (vscroll_listening_ && verticalScrollbar.get() == vscroll_listening_)
        verticalScrollbar->onValueChanged.RemoveListener(vscroll_listener_);
    hscroll_listening_ = vscroll_listening_ = nullptr;
    dragging_ = false;
    velocity_ = {};
}

}  // namespace hollin::engine::ui
