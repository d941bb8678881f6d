/*
 * Pushes a component's order into its canvas and into the renderers below it, and passes it on to
 * nested components. Changing the order field is enough: the per-frame check compares it with the
 * order applied last and calls SetOrder on a difference. A root there only writes the order fields
 * of the components below it, and each of those applies its new value through its own check. The
 * recorded relative orders let re-basing be repeated without adding up.
 */
#include "views/ui_depth.h"

namespace hollin::views {

namespace {

using engine::Ref;
using engine::Renderer;
using engine::Transform;

// Walks depth first and starts at the children, so a renderer on `trans` itself is not visited;
// SetOrder and SetOrderToParent handle that one themselves.
template <class Apply>
void ForRenderersBelow(Transform& trans, const Apply& apply) {
    for (int i = 0; i < trans.childCount(); ++i) {
        Transform* child = trans.GetChild(i);
        engine::SceneObject& obj = *child->gameObject();
        if (obj.GetComponent<UIDepth>()) continue;  // a nested depth orders its own subtree
        if (Ref<Renderer> r = obj.GetComponent<Renderer>()) apply(*r);
        ForRenderersBelow(*child, apply);
    }
}

}  // namespace

void UIDepth::RecursiveChild(Transform& trans, int amount) {
    ForRenderersBelow(trans, [amount](Renderer& r) {
        r.SetSortingLayerName(layername);
        r.SetSortingOrder(r.sortingOrder() + amount);
    });
}

void UIDepth::RecursiveSetChild(Transform& trans, int order) {
    ForRenderersBelow(trans, [order](Renderer& r) {
        r.SetSortingLayerName(layername);
        r.SetSortingOrder(order);
    });
}

void UIDepth::AddDepth(engine::SceneObject* go, int order) {
    if (!go || go->IsDestroyed()) return;
    Ref<UIDepth> depth = go->GetComponent<UIDepth>();
    if (!depth) depth = go->AddComponent<UIDepth>();
    depth->order = order;
    depth->is_root = true;
}

void UIDepth::SetOrderToParent(Transform* trans) {
    if (!trans || trans->IsDestroyed() || !trans->gameObject()) return;
    Ref<UIDepth> base;
    // The search starts at the parent, so the object's own UIDepth is never taken as its base.
    for (Transform* p = trans->parent(); p && !base; p = p->parent())
        base = p->gameObject()->GetComponent<UIDepth>();
    engine::SceneObject& obj = *trans->gameObject();
    Ref<UIDepth> own = obj.GetComponent<UIDepth>();
    if (base) {
        const int q = base->order;
        if (!own) {
            if (Ref<Renderer> r = obj.GetComponent<Renderer>()) {
                r->SetSortingLayerName(layername);
                r->SetSortingOrder(q);
            }
            RecursiveSetChild(*trans, q);
        }
        for (const Ref<UIDepth>& d : obj.GetComponentsInChildren<UIDepth>(true))
            d->order = q + d->SavedRelativeOrder();
        return;
    }
    if (own) own->order = own->SavedRelativeOrder();
}

void UIDepth::Awake() {
    engine::SceneObject& obj = *gameObject();
    canvas = obj.GetComponent<engine::ui::Canvas>();
    if (!canvas) canvas = obj.AddComponent<engine::ui::Canvas>();
    raycaster = obj.GetComponent<engine::ui::GraphicRaycaster>();
    if (!raycaster) raycaster = obj.AddComponent<engine::ui::GraphicRaycaster>();
}

void UIDepth::OnEnable() {
    // Records only once. By a later enabling, `order` may already include a base, and recording
    // that would count the base twice at the next re-basing.
    if (is_actived) return;
    _save_order = order;
    is_actived = true;
}

void UIDepth::Update() {
    if (order != old_order) SetOrder();
}

void UIDepth::SetOrder() {
    if (canvas) {
        canvas->sortingLayerName = layername;
        canvas->overrideSorting = true;
        canvas->SetSortingOrder(order);
    }
    // Renderers are shifted, not set, which preserves their spacing: going from 10 to 30 moves a
    // renderer at 12 to 32. The first application starts from old_order 0 and so adds the whole
    // order.
    const int delta = order - old_order;
    engine::SceneObject& obj = *gameObject();
    if (Ref<Renderer> r = obj.GetComponent<Renderer>()) {
        r->SetSortingLayerName(layername);
        r->SetSortingOrder(r->sortingOrder() + delta);
    }
    RecursiveChild(*transform(), delta);
    if (is_root) {
        for (const Ref<UIDepth>& d : obj.GetComponentsInChildren<UIDepth>(true)) {
            if (d.get() == this) continue;
            // A component not yet enabled still holds its configured order, which must be saved
            // before it is overwritten below. Under a root at 100, a configured 5 is saved and
            // becomes 105; setting is_actived keeps OnEnable from recording 105 later.
            if (!d->is_actived) {
                d->_save_order = d->order;
                d->is_actived = true;
            }
            d->order = order + d->_save_order;
        }
    }
    // Set last, because the shift above needs the previous value; from here on the per-frame check
    // stays idle until `order` changes again.
    old_order = order;
}

}  // namespace hollin::views
