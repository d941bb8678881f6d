/*
 * Finds the outermost canvases in the scene and persistent trees, sizes each to the screen, and
 * lays out its tree in four walks. The walks share no state here: results stay in the components,
 * where the next walk picks them up. Their order therefore matters, because vertical inputs are
 * calculated only after every horizontal size has been set.
 */
#include "engine/ui/layout_pass.h"

#include "engine/app/screen.h"
#include "engine/base/frame_phases.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/layout.h"

namespace hollin::engine::ui {

namespace {

// Children come before their parent, so a group totals sizes its children have already calculated.
// An inactive object cuts off its whole subtree.
template <class F>
void PostOrder(SceneObject& o, F&& f) {
    if (!o.activeSelf()) return;
    Transform* t = o.transform();
    for (int i = 0; i < t->childCount(); ++i) PostOrder(*t->GetChild(i)->gameObject(), f);
    f(o);
}

template <class F>
void PreOrder(SceneObject& o, F&& f) {
    if (!o.activeSelf()) return;
    f(o);
    Transform* t = o.transform();
    for (int i = 0; i < t->childCount(); ++i) PreOrder(*t->GetChild(i)->gameObject(), f);
}

template <class F>
void ForEachElement(SceneObject& o, F&& f) {
    for (const auto& c : o.Components())
        if (auto* e = UiCast<ILayoutElement>(c.get()); e && c->enabled()) f(*e);
}

/// Self controllers first, then the object's groups.
template <class F>
void ForEachController(SceneObject& o, F&& f) {
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : o.Components())
            if (auto* k = UiCast<ILayoutController>(c.get());
                k && c->enabled() && k->ControlsSelf() == (pass == 0))
                f(*k);
}

// Adds the missing size to sizeDelta instead of assigning the screen size, so any part of the size
// that comes from anchors still counts: at screen width 1920, a width of 1000 with a sizeDelta of
// 200 gives 1120.
void FitToScreen(RectTransform& r) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Rect now = r.rect();
    const Vector2 sd = r.sizeDelta();
    r.SetSizeDelta({sd.x + w - now.width, sd.y + h - now.height});
    if (!r.parent()) {
        r.SetLocalScale({1, 1, 1});
        r.SetLocalRotation({});
    }
    const Vector2 pivot = r.pivot();
    // The position is that of the pivot, so a centred pivot on a 1920 by 1080 screen goes to (960,
    // 540).
    r.SetPosition({w * pivot.x, h * pivot.y, 0});
}

void LayOut(SceneObject& root) {
    PostOrder(root, [](SceneObject& o) {
        ForEachElement(o, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    });
    PreOrder(root, [](SceneObject& o) {
        ForEachController(o, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    });
    PostOrder(root, [](SceneObject& o) {
        ForEachElement(o, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    });
    PreOrder(root, [](SceneObject& o) {
        ForEachController(o, [](ILayoutController& c) { c.SetLayoutVertical(); });
    });
}

// The search stops at the first match on each branch, so a nested canvas is laid out with the
// outer one and is not fitted itself. A disabled canvas, or one without a rectangle, is passed
// over and its children are still searched.
void FindRootCanvases(SceneObject& o, std::vector<SceneObject*>& out) {
    if (!o.activeSelf()) return;
    for (const auto& c : o.Components())
        if (const auto* canvas = UiCast<Canvas>(c.get()); canvas && canvas->enabled() && o.rectTransform()) {
            out.push_back(&o);
            return;
        }
    Transform* t = o.transform();
    for (int i = 0; i < t->childCount(); ++i) FindRootCanvases(*t->GetChild(i)->gameObject(), out);
}

}  // namespace

void LayoutPass::Run() {
    const FramePhases::Scope phase(FramePhase::UiLayout);
    std::vector<SceneObject*> roots;
    for (const auto* list : {&World::SceneRoots(), &World::PersistentRoots()})
        for (const auto& r : *list)
            if (r) FindRootCanvases(*r, roots);
    for (SceneObject* canvas : roots) {
        FitToScreen(*canvas->rectTransform());
        LayOut(*canvas);
    }
}

}  // namespace hollin::engine::ui
