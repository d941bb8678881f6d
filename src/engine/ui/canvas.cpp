/*
 * Answers questions about a UI tree by climbing from an object through its parents: which canvas
 * it belongs to, where that canvas sorts, and what the canvas groups over it allow. ParentObject
 * is the single step of these climbs; FindCanvas and ForEachGroup build on it. The file also holds
 * the process-wide listeners told before canvases are laid out, and hands forced updates to
 * LayoutPass.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/base/process_local.h"
#include "engine/scene/listener_list.h"
#include "engine/scene/sorting_layers.h"
#include "engine/scene/transform.h"
#include "engine/spatial/renderer.h"
#include "engine/ui/layout_pass.h"

namespace hollin::engine::ui {

namespace {
// Calls `f` from the innermost group outwards. A disabled group is passed over and cannot end the
// climb.
template <class F>
void ForEachGroup(const SceneObject& o, F&& f) {
    for (const SceneObject* cur = &o; cur; cur = ParentObject(*cur)) {
        bool stop = false;
        for (const auto& g : cur->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            // The climb ends only after this object's other groups have been visited too.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

SceneObject* ParentObject(const SceneObject& o) {
    Transform* p = o.transform()->parent();
    return p ? p->gameObject() : nullptr;
}

void Canvas::SetSortingOrder(int order) {
    sortingOrder = std::clamp(order, Renderer::kMinOrder, Renderer::kMaxOrder);
}

int Canvas::sortingLayerID() const {
    const int id = SortingLayers::NameToId(sortingLayerName);
    return id < 0 ? SortingLayers::kDefaultId : id;
}

void Canvas::SetSortingLayerID(int id) {
    const std::string name = SortingLayers::IdToName(id);
    sortingLayerName = name.empty() ? "Default" : name;
}

Canvas* Canvas::parentCanvas() const {
    const SceneObject* o = gameObject();
    if (!o) return nullptr;
    // Starts one object up, since a search from its own object could find this canvas itself.
    const SceneObject* parent = ParentObject(*o);
    return parent ? FindCanvas(*parent) : nullptr;
}

bool Canvas::isRootCanvas() const {
    return parentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return c;
}

const Canvas& Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Climbs until a canvas overrides sorting or has no parent: a plain canvas with order 9 inside
    // a root with order 5 resolves to the root, so it draws at 5.
    while (!c->overrideSorting) {
        const Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return *c;
}

int Canvas::renderOrder() const {
    // The field is public and can be set without SetSortingOrder, so the range is enforced again
    // here.
    return std::clamp(sortingCanvas().sortingOrder, Renderer::kMinOrder, Renderer::kMaxOrder);
}

void Canvas::ForceUpdateCanvases() {
    LayoutPass::Run();
}

namespace {
ListenerList<>& WillRender() {
    // Cleared rather than made afresh, so listener ids never repeat.
    static ProcessLocal<ListenerList<>> listeners{ProcessState::Stage::Engine,
                                                  [](ListenerList<>& list) { list.Clear(); }};
    return *listeners;
}
}  // namespace

int Canvas::AddWillRenderListener(std::function<void()> listener) {
    return WillRender().Add(std::move(listener));
}
void Canvas::RemoveWillRenderListener(int id) {
    WillRender().Remove(id);
}
void Canvas::TellWillRender() {
    WillRender().Tell([] { return std::string("a will-render-canvases listener"); });
}
void Canvas::ClearWillRenderListeners() {
    WillRender().Clear();
}

Canvas* FindCanvas(const SceneObject& o) {
    for (const SceneObject* cur = &o; cur; cur = ParentObject(*cur))
        for (const auto& c : cur->GetComponents<Canvas>())
            if (c->enabled()) return c.get();
    return nullptr;
}

float GroupAlpha(const SceneObject& o) {
    // Without groups the result stays 1; a 0.5 group inside another 0.5 group gives 0.25.
    float a = 1;
    ForEachGroup(o, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool GroupsAllowInteraction(const SceneObject& o) {
    bool ok = true;
    ForEachGroup(o, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool GroupsAllowRaycasts(const SceneObject& o) {
    bool ok = true;
    ForEachGroup(o, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace hollin::engine::ui
