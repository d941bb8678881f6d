#pragma once
// Transforms place a scene object in its parent's space; rectangle transforms add the layout of UI
// rectangles (anchors, pivot, size). The transform owns the child objects. Main thread only.

#include <array>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_version.h"

namespace hollin::engine {

class SceneObject;
class RectTransform;

class Transform : public Component {
  public:
    ~Transform() override;
    std::string TypeName() const override { return "Transform"; }

    Transform* parent() const { return parent_; }
    /// This transform as a rectangle transform, or null: the layout asks on every placement change,
    /// and a virtual call is far cheaper than a cast through the type information.
    virtual RectTransform* asRectTransform() { return nullptr; }
    const RectTransform* asRectTransform() const { return const_cast<Transform*>(this)->asRectTransform(); }
    /// Moves this object under `parent` (null: to the root of its scene). With worldPositionStays the
    /// world position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* parent, bool world_position_stays = true);
    Transform* root();

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// A descendant by "Child/Grandchild" path, inactive ones included; null if absent.
    Transform* Find(std::string_view path) const;

    Vector3 localPosition() const { return local_position_; }
    void SetLocalPosition(Vector3 p) { SetIfChanged(local_position_, p); }
    Quaternion localRotation() const { return local_rotation_; }
    void SetLocalRotation(Quaternion q) { SetIfChanged(local_rotation_, q); }
    Vector3 localEulerAngles() const { return local_rotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return local_scale_; }
    void SetLocalScale(Vector3 s) { SetIfChanged(local_scale_, s); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

  protected:
    /// Runs at the end of SetParent, after the local values are in their final state.
    virtual void OnParentChanged() {}

  private:
    friend class SceneObject;
    friend class World;

    /// Stores a placement value; a different one changes the scene's version.
    template <class V>
    static void SetIfChanged(V& field, const V& value) {
        if (field == value) return;
        field = value;
        SceneVersion::Changed();
    }

    Transform* parent_ = nullptr;
    std::vector<Ref<SceneObject>> children_;  // owning, in sibling order
    Vector3 local_position_{};
    Quaternion local_rotation_{};
    Vector3 local_scale_{1, 1, 1};
};

/// A transform for UI rectangles. The local position is stored; the anchored position is derived from
/// it and the parent's rectangle.
///
/// When a rectangle changes size or anchors, its child rectangles keep their anchored positions: their
/// local positions move with the points they are anchored to, at once (so a child anchored to the top
/// edge stays on it when the parent grows). Setting a rectangle's own anchors or pivot keeps its local
/// position, as does re-parenting with kept local values.
class RectTransform : public Transform {
  public:
    std::string TypeName() const override { return "RectTransform"; }
    RectTransform* asRectTransform() override { return this; }

    Vector2 anchorMin() const { return anchor_min_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchor_max_; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const { return size_delta_; }
    void SetSizeDelta(Vector2 v);

    /// The pivot's position relative to the anchor reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    /// The lower-left corner relative to the lower-left anchor, and the upper-right to the upper-right.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    /// The rectangle in local space, relative to the pivot.
    Rect rect() const;
    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;

  protected:
    void OnParentChanged() override;

  private:
    /// The parent rectangle (a zero rectangle when the parent is not a rectangle transform).
    Rect ParentRect() const;
    /// The point in parent space that the anchored position is measured from.
    Vector2 AnchorReference() const;
    /// This rectangle's size or placement changed: the child rectangles follow their anchors.
    void MoveChildrenWithAnchors();
    /// Moves the local position by how far the anchor reference moved since it was last recorded.
    void FollowAnchorReference();

    // The anchor reference when the local position was last placed on purpose.
    Vector2 placed_reference_{};
    Vector2 anchor_min_{0.5f, 0.5f};
    Vector2 anchor_max_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 size_delta_{100, 100};
};

}  // namespace hollin::engine
