#pragma once
// UIDepth: the draw order of a piece of the UI tree, pushed into the engine.
//
// The component makes its object a nested canvas that overrides sorting (with a graphic raycaster, so
// pointer input still reaches it) at sorting order `order` on the sorting layer `layername`, and
// shifts every renderer beneath it (outside nested UIDepth subtrees) by the change of its order, so
// renderers keep their order relative to it. Orders are relative: each UIDepth records, when first
// enabled, the order it was configured with (its order relative to the enclosing UIDepth); a root
// (a top-level panel, see AddDepth) re-bases every UIDepth below it onto its own order plus their
// recorded ones, and SetOrderToParent re-bases a placed object onto its nearest UIDepth ancestor.
//
// A change of `order` is applied by the component's own per-frame check (at its first frame, then
// whenever order differs from the order applied last). Renderer shifts are always differences from
// the order applied last, so renderer orders stay consistent across any number of changes as long as
// nothing else writes them. Main thread only.

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/spatial/renderer.h"
#include "engine/ui/canvas.h"

namespace hollin::views {

class UIDepth : public engine::Component {
  public:
    std::string TypeName() const override { return "UIDepth"; }

    /// The sorting layer given to canvases and renderers.
    static inline const std::string layername = "Default";

    /// The draw order this object should have.
    int order = 0;
    /// _save_order has been recorded.
    bool is_actived = false;
    /// The order at the first enabling: the order relative to the enclosing UIDepth.
    int _save_order = 0;
    /// The order applied last.
    int old_order = 0;
    /// A base of the ordering, which re-bases the UIDepth components below it.
    bool is_root = false;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::GraphicRaycaster> raycaster;

    /// _save_order once recorded, else the current order.
    int SavedRelativeOrder() const { return is_actived ? _save_order : order; }

    /// Makes `go` an ordering base with this order (its UIDepth added if it has none); the order is
    /// applied by that component's per-frame check. Nothing for an absent object.
    static void AddDepth(engine::SceneObject* go, int order);
    /// Re-bases a placed object onto the order Q of its nearest ancestor with a UIDepth: without a
    /// UIDepth of its own, its renderers (outside nested UIDepth subtrees) are set to Q; every UIDepth
    /// in its subtree gets Q plus its relative order. With no such ancestor, its own UIDepth goes back
    /// to its relative order. Nothing for an absent transform.
    static void SetOrderToParent(engine::Transform* trans);
    /// Adds `amount` to the sorting order of each renderer beneath `trans`, skipping nested UIDepth
    /// subtrees, and puts them on `layername`.
    static void RecursiveChild(engine::Transform& trans, int amount);
    /// The same walk, setting the sorting orders to `order`.
    static void RecursiveSetChild(engine::Transform& trans, int order);

    /// Applies `order` to the canvas and the renderers, and re-bases the subtree of a root.
    void SetOrder();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override { SetOrder(); }
    void Update() override;
};

/// A draw-order value that templates may carry; the host does not read it.
class PanelOrder : public engine::Component {
  public:
    std::string TypeName() const override { return "PanelOrder"; }
    int order = 0;
};

}  // namespace hollin::views
