#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/sorting_layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/slider.h"
#include "engine/world.h"

namespace hollin::engine::ui {

namespace {

constexpr float kHuge = 1e9f;

struct Batch {
    int layer = 0;
    int order = 0;
    size_t seq = 0;
    std::vector<DrawItem> items;
};

struct Walk {
    std::vector<Batch> batches;
};

struct Context {
    size_t batch = 0;
    Rect clip{-kHuge, -kHuge, 2 * kHuge, 2 * kHuge};
    float alpha = 1;
    bool blocks = true;
    bool raycaster = false;
};

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Enabled(const Component* c) {
    return c && c->enabled();
}

void Visit(const SceneObject& o, Context ctx, Walk& walk, bool inside_canvas) {
    if (!o.activeSelf()) return;
    const Canvas* canvas = nullptr;
    for (const auto& c : o.GetComponents<Canvas>())
        if (c->enabled()) {
            canvas = c.get();
            break;
        }
    if (!canvas) {
        // A disabled canvas hides its tree.
        if (!o.GetComponents<Canvas>().empty()) return;
    }
    if (!inside_canvas && !canvas) {
        const Transform* t = o.transform();
        for (int i = 0; i < t->childCount(); ++i) Visit(*t->GetChild(i)->gameObject(), ctx, walk, false);
        return;
    }
    if (canvas) {
        if (!inside_canvas || canvas->overrideSorting) {
            Batch b;
            b.layer = SortingLayers::ValueOfName(canvas->sortingLayerName);
            b.order = canvas->renderOrder();
            b.seq = walk.batches.size();
            walk.batches.push_back(std::move(b));
            ctx.batch = walk.batches.size() - 1;
        }
        const auto raycaster = o.GetComponent<GraphicRaycaster>();
        ctx.raycaster = Enabled(raycaster.get());
    }
    for (const auto& g : o.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) {
            ctx.alpha = std::clamp(g->alpha, 0.0f, 1.0f);
            ctx.blocks = g->blocksRaycasts;
        } else {
            ctx.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            ctx.blocks = ctx.blocks && g->blocksRaycasts;
        }
    }
    const RectTransform* rt = o.rectTransform();
    const Rect rect = rt ? ScreenRect(*rt) : Rect{};
    const auto mask = o.GetComponent<Mask>();
    const bool masking = Enabled(mask.get());
    for (const auto& g : o.GetComponents<Graphic>()) {
        if (!g->enabled() || !rt) continue;
        DrawItem item;
        item.graphic = g.get();
        item.rect = rect;
        item.clip = ctx.clip;
        item.alpha = ctx.alpha;
        item.raycastable = ctx.raycaster && ctx.blocks && g->raycastTarget;
        item.visible = !(masking && !mask->showMaskGraphic);
        walk.batches[ctx.batch].items.push_back(item);
    }
    if (rt) {
        const auto rect_mask = o.GetComponent<RectMask2D>();
        if (masking || Enabled(rect_mask.get())) ctx.clip = Intersect(ctx.clip, rect);
    }
    const Transform* t = o.transform();
    for (int i = 0; i < t->childCount(); ++i) Visit(*t->GetChild(i)->gameObject(), ctx, walk, true);
}

}  // namespace

std::vector<DrawItem> BuildDrawList() {
    Walk walk;
    for (const auto* roots : {&World::SceneRoots(), &World::PersistentRoots()})
        for (const auto& r : *roots)
            if (r) Visit(*r, Context{}, walk, false);
    std::stable_sort(walk.batches.begin(), walk.batches.end(), [](const Batch& a, const Batch& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    std::vector<DrawItem> out;
    for (auto& b : walk.batches) out.insert(out.end(), b.items.begin(), b.items.end());
    return out;
}

const DrawItem* TopRaycastHit(const std::vector<DrawItem>& list, Vector2 p) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!it->raycastable) continue;
        if (it->rect.Contains(p) && it->clip.Contains(p)) return &*it;
    }
    return nullptr;
}

}  // namespace hollin::engine::ui
