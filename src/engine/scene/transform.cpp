/*
 * Places objects in the world by working up the parent chain on each call; only local position,
 * rotation and scale are stored. SetParent moves an object between child lists and World's roots,
 * then has World update its lifecycle. A RectTransform derives its rectangle from the parent's
 * rectangle, its anchors and its size delta. Because it stores a local position rather than an
 * anchored one, a changed rectangle must push the shift down to its children, measured against the
 * anchor reference recorded in placed_reference_.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace hollin::engine {

namespace {
// A zero divisor gives 0 on that axis instead of infinity or NaN: (6, 5, 4) by (2, 0, 4) is (3, 0,
// 1).
Vector3 Divide(Vector3 a, Vector3 b) {
    auto safe = [](float n, float d) { return d == 0 ? 0.0f : n / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

Transform::~Transform() {
    // Children referenced from elsewhere outlive this transform and must not keep a pointer to it.
    for (auto& child : children_)
        if (child) child->transform()->parent_ = nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("child index out of range");
    return children_[static_cast<size_t>(index)]->transform();
}

// For an unparented object this is the index among the loaded scene's roots; one not listed there,
// such as a template, gets 0.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const auto& roots = World::SceneRoots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i]->transform() == this) return static_cast<int>(i);
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i]->transform() == this) return static_cast<int>(i);
    return 0;
}

// Does nothing for roots. The index counts positions after removal: moving A in A, B, C to 5
// leaves B, C, clamps to 2 and gives B, C, A.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& s) { return s->transform() == this; });
    // Holds the object while it is out of the list, which may have had the last reference.
    Ref<SceneObject> self = *it;
    siblings.erase(it);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, self);
    SceneVersion::Changed();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Matches direct children level by level, inactive ones included, taking the first of equal names
// without backtracking. An empty path gives null rather than this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : t->children_)
            if (c->Name() == name) {
                next = c->transform();
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
    if (parent == parent_) return;
    // Starts at the new parent itself, so parenting to oneself is refused as well. A cycle would
    // make root() loop forever.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("cannot parent an object under its own descendant");
    SceneObject* self = gameObject();
    // Read before parent_ changes, since these values come from the old parent chain.
    const Vector3 world_pos = position();
    const Quaternion world_rot = rotation();
    const Vector3 world_scale = lossyScale();
    // The list the object is about to leave may hold its last reference.
    Ref<SceneObject> keep(self);

    const bool was_live = self->IsLive();
    if (parent_) {
        std::erase_if(parent_->children_, [&](const Ref<SceneObject>& c) { return c.raw() == self; });
    } else {
        World::RemoveFromRoots(*self);
    }
    parent_ = parent;
    bool now_live;
    if (parent) {
        parent->children_.push_back(keep);
        now_live = parent->gameObject()->IsLive();
    } else {
        // Unparented live objects become roots of the loaded scene; templates stay detached.
        now_live = was_live;
        if (was_live) World::AppendSceneRoot(keep);
    }
    // The setters already convert through the new parent. Under an unrotated parent at x 1 with
    // scale 2, an object at world x 5 gets local x (5 - 1) / 2 = 2. Without this step the local
    // values stay and the object moves with its new parent.
    if (world_position_stays) {
        SetPosition(world_pos);
        SetRotation(world_rot);
        const Vector3 parent_scale = parent ? parent->lossyScale() : Vector3{1, 1, 1};
        local_scale_ = Divide(world_scale, parent_scale);
    }
    // Comes after the placement, so that a rectangle records its reference under the new parent
    // and later shifts count from there.
    OnParentChanged();
    SceneVersion::Changed();
    // Even with liveness unchanged, the new ancestors may differ in being active, so the lifecycle
    // is refreshed either way.
    if (now_live != was_live)
        World::SetLive(*self, now_live);
    else
        World::RefreshLifecycle(*self);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Scale(parent_->lossyScale(), local_scale_) : local_scale_;
}

// Scales, then rotates, then moves; InverseTransformPoint undoes the steps in the opposite order,
// giving 0 on an axis whose scale is 0.
Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Divide(rotation().Inverse() * (world - position()), lossyScale());
}

// ---- RectTransform ----

Rect RectTransform::ParentRect() const {
    const RectTransform* p = parent() ? parent()->asRectTransform() : nullptr;
    return p ? p->rect() : Rect{};
}

// The rectangle is relative to the pivot. With a parent 200 wide, anchors at 0.25 and 0.75 and a
// size delta of 20, the width is 200 * 0.5 + 20 = 120, and a pivot of 0.5 puts x at -60. When the
// anchors coincide, the size delta is the size itself.
Rect RectTransform::rect() const {
    const Rect pr = ParentRect();
    const Vector2 size{pr.width * (anchor_max_.x - anchor_min_.x) + size_delta_.x,
                       pr.height * (anchor_max_.y - anchor_min_.y) + size_delta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    // The anchored position is measured from the point between the anchors that the pivot selects.
    const Rect pr = ParentRect();
    const Vector2 anchor{anchor_min_.x + (anchor_max_.x - anchor_min_.x) * pivot_.x,
                         anchor_min_.y + (anchor_max_.y - anchor_min_.y) * pivot_.y};
    // With a parent rectangle at x -100 and 200 wide, anchors 0 and 1 and pivot 0.25, the
    // reference is -100 + 200 * 0.25 = -50.
    return {pr.x + pr.width * anchor.x, pr.y + pr.height * anchor.y};
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 p = localPosition();
    return Vector2{p.x, p.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    const Vector2 ref = AnchorReference();
    const Vector3 p = localPosition();
    SetLocalPosition({ref.x + v.x, ref.y + v.y, p.z});
    // Records what this position was measured from, so FollowAnchorReference moves it only by
    // later changes.
    placed_reference_ = ref;
}

// The local position stays, so the anchored position changes instead. The reference is recorded
// anew so that a later parent resize does not also apply the jump caused here; the children follow
// because this rectangle may have changed.
void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchor_min_) return;
    anchor_min_ = v;
    SceneVersion::Changed();
    placed_reference_ = AnchorReference();
    MoveChildrenWithAnchors();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchor_max_) return;
    anchor_max_ = v;
    SceneVersion::Changed();
    placed_reference_ = AnchorReference();
    MoveChildrenWithAnchors();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    SceneVersion::Changed();
    placed_reference_ = AnchorReference();
    MoveChildrenWithAnchors();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == size_delta_) return;
    size_delta_ = v;
    SceneVersion::Changed();
    // The size does not enter this rectangle's own anchor reference, so only the children need to
    // follow.
    MoveChildrenWithAnchors();
}

void RectTransform::OnParentChanged() {
    placed_reference_ = AnchorReference();
}

// Shifts the local position by as much as the reference moved, which keeps the anchored position.
// If a centred parent grows from 200 to 300 wide, a child anchored at its right edge has its
// reference go from 100 to 150 and moves by 50.
void RectTransform::FollowAnchorReference() {
    const Vector2 ref = AnchorReference();
    if (ref == placed_reference_) return;
    const Vector3 p = localPosition();
    SetLocalPosition({p.x + ref.x - placed_reference_.x, p.y + ref.y - placed_reference_.y, p.z});
    placed_reference_ = ref;
}

// Goes on below a child that did not move, because a stretched child can change size while its
// reference stays. A plain child ends the descent, as rectangles under it do not depend on this
// one.
void RectTransform::MoveChildrenWithAnchors() {
    for (int i = 0; i < childCount(); ++i) {
        if (RectTransform* child = GetChild(i)->asRectTransform()) {
            child->FollowAnchorReference();
            child->MoveChildrenWithAnchors();
        }
    }
}

// The distance, in the parent's space, from the minimum anchor to the rectangle's lower-left
// corner.
Vector2 RectTransform::offsetMin() const {
    const Rect r = rect();
    const Rect pr = ParentRect();
    const Vector3 p = localPosition();
    return {p.x + r.x - (pr.x + pr.width * anchor_min_.x), p.y + r.y - (pr.y + pr.height * anchor_min_.y)};
}

Vector2 RectTransform::offsetMax() const {
    const Rect r = rect();
    const Rect pr = ParentRect();
    const Vector3 p = localPosition();
    return {p.x + r.xMax() - (pr.x + pr.width * anchor_max_.x),
            p.y + r.yMax() - (pr.y + pr.height * anchor_max_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Keep the upper-right corner where it is and move the lower-left one.
    const Vector2 delta = v - offsetMin();
    SetSizeDelta(size_delta_ - delta);
    // Makes up for the resize around the pivot. Moving the left edge by 10 at pivot 0.5 narrows
    // the rectangle by 10 and moves it by 5, so the right edge stays.
    SetAnchoredPosition(anchoredPosition() + Vector2{delta.x * (1 - pivot_.x), delta.y * (1 - pivot_.y)});
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 delta = v - offsetMax();
    SetSizeDelta(size_delta_ + delta);
    SetAnchoredPosition(anchoredPosition() + Vector2{delta.x * pivot_.x, delta.y * pivot_.y});
}

// The order is lower-left, upper-left, upper-right, lower-right, before rotation and scale are
// applied.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    return {TransformPoint({r.xMin(), r.yMin(), 0}), TransformPoint({r.xMin(), r.yMax(), 0}),
            TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.yMin(), 0})};
}

}  // namespace hollin::engine
