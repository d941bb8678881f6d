/*
 * Flattens the scene into a list of items to draw, bottom first, and finds the topmost item under
 * a point. Build walks the scene trees with Visit, which passes pose, clip, alpha and pointer
 * state down to children and files graphics into batches per sorting canvas; the batches are then
 * sorted and appended after the sprites. CurrentDrawList reuses the last list while the scene
 * version and the watched plain fields are unchanged. Placement turns an item's corners into an
 * upright rectangle plus a map where one is needed.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/base/process_local.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_version.h"
#include "engine/scene/sorting_layers.h"
#include "engine/scene/world.h"
#include "engine/spatial/camera.h"
#include "engine/spatial/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace hollin::engine::ui {

namespace {

// Bounds the default clip, which in effect clips nothing, and seeds the minimum and maximum search
// in SpriteBounds.
constexpr float kHuge = 1e9f;

// The graphics that sort as one unit: those of a canvas that is outermost or overrides sorting,
// with nested canvases that do not override.
struct Batch {
    int layer = 0;
    int order = 0;
    size_t seq = 0;
    std::vector<DrawItem> items;
};

/// The values a list was built from that components keep as plain data, and the objects that carry
/// them (held, so that a check never reads a freed object).
struct Watch {
    struct CanvasState {
        Ref<const Canvas> canvas;
        bool override_sorting;
        // Resolved values, not the layer name, so Holds also notices when the same name comes to
        // stand for another layer value.
        int layer, order;
    };
    struct GroupState {
        Ref<const CanvasGroup> group;
        float alpha;
        bool blocks, ignore_parents;
    };
    std::vector<CanvasState> canvases;
    std::vector<GroupState> groups;
    std::vector<std::pair<Ref<const Mask>, bool>> masks;
    std::vector<std::pair<Ref<const Graphic>, bool>> graphics;

    static CanvasState Of(const Canvas& c) {
        return {Ref<const Canvas>(&c), c.overrideSorting, SortingLayers::ValueOfName(c.sortingLayerName),
                c.renderOrder()};
    }
    static GroupState Of(const CanvasGroup& g) {
        return {Ref<const CanvasGroup>(&g), g.alpha, g.blocksRaycasts, g.ignoreParentGroups};
    }
    /// Whether every watched value is as it was.
    bool Holds() const {
        for (const CanvasState& c : canvases) {
            // Taken through the same function as the recorded state, so both sides are derived
            // alike.
            const CanvasState now = Of(*c.canvas.raw());
            if (now.override_sorting != c.override_sorting || now.layer != c.layer || now.order != c.order)
                return false;
        }
        for (const GroupState& g : groups) {
            const GroupState now = Of(*g.group.raw());
            if (now.alpha != g.alpha || now.blocks != g.blocks || now.ignore_parents != g.ignore_parents)
                return false;
        }
        for (const auto& [mask, show] : masks)
            if (mask.raw()->showMaskGraphic != show) return false;
        for (const auto& [graphic, target] : graphics)
            if (graphic.raw()->raycastTarget != target) return false;
        return true;
    }
};

struct Walk {
    std::vector<Batch> batches;
    Watch* watch = nullptr;  // records what the list depends on, when caching
};

/// A transform's placement in the world, carried down the walk instead of climbing to the root for
/// every object.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    // The parent's scale and rotation act on the local position: under a parent at (100, 50) with
    // scale 2 and no rotation, a child at (10, 5) lands at (120, 60).
    Pose Child(const Transform& t) const {
        return {position + rotation * Scale(scale, t.localPosition()), rotation * t.localRotation(),
                Scale(scale, t.localScale())};
    }
    Vector3 Apply(Vector3 local) const { return position + rotation * Scale(scale, local); }
};

/// The screen corners of a rectangle placed at `pose` (bottom-left, top-left, top-right, bottom-right).
std::array<Vector2, 4> Corners(const RectTransform& rt, const Pose& pose) {
    const Rect r = rt.rect();
    std::array<Vector2, 4> out;
    // Placement depends on this order: corner 1 minus corner 0 is the up edge, corner 3 minus
    // corner 0 the across edge.
    const Vector3 local[4] = {
        {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = pose.Apply(local[i]);
        out[static_cast<size_t>(i)] = {p.x, p.y};
    }
    return out;
}

/// The screen bounds of corners.
Rect Bounds(const std::array<Vector2, 4>& corners) {
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// What an object inherits from those above it. Visit takes it by value, so a change made for one
// object reaches its descendants but not its siblings.
struct Context {
    Pose pose;
    // An index, not a pointer, because the vector of batches may reallocate as canvases are found.
    size_t batch = 0;
    Rect clip{-kHuge, -kHuge, 2 * kHuge, 2 * kHuge};
    float alpha = 1;
    bool blocks = true;
    bool raycaster = false;
};

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give a zero size instead of a negative one: x ranges 0..10 and
    // 20..30 give x = 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

/// What one object carries that matters for drawing, found in one pass over its components.
struct Parts {
    const Canvas* canvas = nullptr;
    // Kept apart from `canvas` so that Visit can tell a disabled canvas from none; an enabled
    // canvas on the same object takes precedence.
    bool disabled_canvas = false;
    bool raycaster = false;
    const Mask* mask = nullptr;
    bool rect_mask = false;
    std::vector<const CanvasGroup*> groups;
    std::vector<const Graphic*> graphics;
};

void Collect(const SceneObject& o, Parts& p) {
    for (const auto& ref : o.Components()) {
        const Component* c = ref.get();
        if (!c) continue;
        // The tests form one chain, so a component counts as the first kind it matches. For
        // canvases and masks, the first enabled one on the object is used.
        if (const auto* g = UiCast<const Graphic>(c)) {
            if (g->enabled()) p.graphics.push_back(g);
        } else if (const auto* cv = UiCast<const Canvas>(c)) {
            if (!cv->enabled())
                p.disabled_canvas = true;
            else if (!p.canvas)
                p.canvas = cv;
        } else if (UiCast<const GraphicRaycaster>(c)) {
            p.raycaster = p.raycaster || c->enabled();
        } else if (const auto* grp = UiCast<const CanvasGroup>(c)) {
            if (grp->enabled()) p.groups.push_back(grp);
        } else if (const auto* m = UiCast<const Mask>(c)) {
            if (m->enabled() && !p.mask) p.mask = m;
        } else if (UiCast<const RectMask2D>(c)) {
            p.rect_mask = p.rect_mask || c->enabled();
        }
    }
}

// Adds an object's own graphics before visiting its children in order, so within a batch children
// draw over their parent and later siblings over earlier ones. An inactive object ends the walk
// for its whole subtree.
void Visit(const SceneObject& o, Context ctx, Walk& walk, bool inside_canvas) {
    if (!o.activeSelf()) return;
    // Done before the canvas checks, since an object outside a canvas still places the canvases
    // below it.
    ctx.pose = ctx.pose.Child(*o.transform());
    Parts parts;
    Collect(o, parts);
    // A disabled canvas hides its tree.
    if (!parts.canvas && parts.disabled_canvas) return;
    const Transform* t = o.transform();
    // Outside a canvas nothing is drawn; the walk only looks for canvases further down, carrying
    // the pose along.
    if (!inside_canvas && !parts.canvas) {
        for (int i = 0; i < t->childCount(); ++i) Visit(*t->GetChild(i)->gameObject(), ctx, walk, false);
        return;
    }
    // Recorded in the same visit that uses the values, so the watch covers what went into this
    // list.
    if (walk.watch) {
        if (parts.canvas) walk.watch->canvases.push_back(Watch::Of(*parts.canvas));
        for (const CanvasGroup* g : parts.groups) walk.watch->groups.push_back(Watch::Of(*g));
        if (parts.mask)
            walk.watch->masks.emplace_back(Ref<const Mask>(parts.mask), parts.mask->showMaskGraphic);
        for (const Graphic* g : parts.graphics)
            walk.watch->graphics.emplace_back(Ref<const Graphic>(g), g->raycastTarget);
    }
    if (const Canvas* canvas = parts.canvas) {
        // A nested canvas that does not override keeps the inherited batch, so its graphics stay
        // in tree order among its parent canvas's.
        if (!inside_canvas || canvas->overrideSorting) {
            Batch b;
            b.layer = SortingLayers::ValueOfName(canvas->sortingLayerName);
            b.order = canvas->renderOrder();
            b.seq = walk.batches.size();
            walk.batches.push_back(std::move(b));
            ctx.batch = walk.batches.size() - 1;
        }
        // Assigned, not combined with the inherited value: a nested canvas without its own
        // raycaster turns pointer input off for its graphics even when the outer canvas has one.
        ctx.raycaster = parts.raycaster;
    }
    // With an inherited alpha of 0.5, a group of 0.5 gives 0.25; one that ignores its parents
    // restarts at 0.5. The blocking flag follows the same pattern.
    for (const CanvasGroup* g : parts.groups) {
        if (g->ignoreParentGroups) {
            ctx.alpha = std::clamp(g->alpha, 0.0f, 1.0f);
            ctx.blocks = g->blocksRaycasts;
        } else {
            ctx.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            ctx.blocks = ctx.blocks && g->blocksRaycasts;
        }
    }
    const RectTransform* rt = o.rectTransform();
    if (rt) {
        const std::array<Vector2, 4> corners = Corners(*rt, ctx.pose);
        const Rect rect = Bounds(corners);
        for (const Graphic* g : parts.graphics) {
            DrawItem item;
            item.graphic = g;
            item.rect = rect;
            item.corners = corners;
            item.clip = ctx.clip;
            item.alpha = ctx.alpha;
            item.raycastable = ctx.raycaster && ctx.blocks && g->raycastTarget;
            // The graphic of a mask that hides it is still listed. TopRaycastHit does not look at
            // this flag, so such an item can still be hit.
            item.visible = !(parts.mask && !parts.mask->showMaskGraphic);
            walk.batches[ctx.batch].items.push_back(item);
        }
        // Narrowed only after this object's own items were added, so a mask clips its descendants
        // and not its own graphics. The clip is the screen bounds, so a rotated mask clips to the
        // upright box around it.
        if (parts.mask || parts.rect_mask) ctx.clip = Intersect(ctx.clip, rect);
    }
    for (int i = 0; i < t->childCount(); ++i) Visit(*t->GetChild(i)->gameObject(), ctx, walk, true);
}

/// Sprite textures are this many pixels to a world unit.
constexpr float kSpritePixelsPerUnit = 100;

// Layer and order are looked up once when collected, so the sort compares plain integers.
struct SpriteEntry {
    const SpriteRenderer* renderer;
    int layer, order;
};

void CollectSprites(const SceneObject& o, std::vector<SpriteEntry>& out) {
    if (!o.activeSelf()) return;
    // The sprite must be non-null here because SpriteBounds reads the texture's size without a
    // check.
    for (const auto& s : o.GetComponents<SpriteRenderer>())
        if (s->enabled() && s->sprite.get())
            out.push_back({s.get(), SortingLayers::ValueOfName(s->sortingLayerName()), s->sortingOrder()});
    const Transform* t = o.transform();
    for (int i = 0; i < t->childCount(); ++i) CollectSprites(*t->GetChild(i)->gameObject(), out);
}

/// The screen bounds of a sprite as `camera` sees it; false when any corner is behind the camera.
bool SpriteBounds(const SpriteRenderer& s, const Camera& camera, Rect& out) {
    const Ref<Texture2D> tex = s.sprite.get();
    const Transform& t = *s.gameObject()->transform();
    // Half the size in world units: a texture 200 pixels wide gives 200 / 100 / 2 = 1.
    const float hw = static_cast<float>(tex->width()) / kSpritePixelsPerUnit / 2;
    const float hh = static_cast<float>(tex->height()) / kSpritePixelsPerUnit / 2;
    const Vector3 scale = t.lossyScale(), at = t.position();
    const Quaternion turn = t.rotation();
    // Starts inside out, so the first corner replaces all four limits.
    float x0 = kHuge, y0 = kHuge, x1 = -kHuge, y1 = -kHuge;
    for (const Vector2 c : {Vector2{-hw, -hh}, Vector2{-hw, hh}, Vector2{hw, hh}, Vector2{hw, -hh}}) {
        const Vector3 screen =
            camera.WorldToScreenPoint(at + turn * Vector3{c.x * scale.x, c.y * scale.y, 0});
        // Written as a negation so that a NaN depth is rejected as well.
        if (!(screen.z > 0)) return false;
        x0 = std::min(x0, screen.x);
        x1 = std::max(x1, screen.x);
        y0 = std::min(y0, screen.y);
        y1 = std::max(y1, screen.y);
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    // Drops a sprite with no area on screen, such as one seen exactly edge-on.
    return out.width > 0 && out.height > 0;
}

/// The sprites every camera sees, bottom first.
void AddSprites(std::vector<DrawItem>& out) {
    std::vector<SpriteEntry> sprites;
    for (const auto* roots : {&World::SceneRoots(), &World::PersistentRoots()})
        for (const auto& r : *roots)
            if (r) CollectSprites(*r, sprites);
    if (sprites.empty()) return;
    // Stable, so sprites with equal layer and order keep the order in which the trees were walked.
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteEntry& a, const SpriteEntry& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    // A sprite gets one item for each camera that sees it. The items of a later camera follow all
    // those of an earlier one, whatever their sorting layers.
    for (const Ref<Camera>& camera : Camera::allCameras()) {
        const Rect view = camera->pixelRect();
        for (const SpriteEntry& e : sprites) {
            const int layer = e.renderer->gameObject()->layer();
            // The range test comes first because shifting by a negative or too large count is
            // undefined. An object on layer 3 is seen when bit 3 of the mask is set.
            if (layer < 0 || layer > 63 || !((camera->cullingMask >> layer) & 1)) continue;
            DrawItem item;
            item.sprite = e.renderer;
            if (!SpriteBounds(*e.renderer, *camera, item.rect)) continue;
            const Rect& r = item.rect;
            item.corners = {Vector2{r.x, r.y}, Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.yMax()},
                            Vector2{r.xMax(), r.y}};
            item.clip = view;
            out.push_back(item);
        }
    }
}

// Makes the whole list afresh; a null `watch` means nothing is recorded for later checks.
std::vector<DrawItem> Build(Watch* watch) {
    Walk walk;
    walk.watch = watch;
    for (const auto* roots : {&World::SceneRoots(), &World::PersistentRoots()})
        for (const auto& r : *roots)
            if (r) Visit(*r, Context{}, walk, false);
    // Only after the walk, since contexts refer to batches by index. Being stable, it leaves
    // batches with equal keys in the order their canvases were met.
    std::stable_sort(walk.batches.begin(), walk.batches.end(), [](const Batch& a, const Batch& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    std::vector<DrawItem> out;
    // Sprites go in first, so every canvas draws over them.
    AddSprites(out);
    for (auto& b : walk.batches) out.insert(out.end(), b.items.begin(), b.items.end());
    return out;
}

struct Cache {
    std::uint64_t version = 0;  // 0: nothing cached (versions start at 1)
    Watch watch;
    std::vector<DrawItem> items;
};

Cache& C() {
    static ProcessLocal<Cache> cache{ProcessState::Stage::Engine};
    return *cache;
}

}  // namespace

std::vector<DrawItem> BuildDrawList() {
    return Build(nullptr);
}

// The reference is to the cached list itself, whose contents a later call may replace.
const std::vector<DrawItem>& CurrentDrawList() {
    Cache& c = C();
    // The version is compared first, so the watched fields are gone through only when it matches.
    if (c.version == SceneVersion::Current() && c.watch.Holds()) return c.items;
    // Build appends to the watch, so the entries of the previous list must go first.
    c.watch = Watch{};
    c.items = Build(&c.watch);
    // Read after the build, so a version change during building does not by itself make the new
    // list stale.
    c.version = SceneVersion::Current();
    return c.items;
}

ItemPlacement Placement(const DrawItem& item) {
    const Vector2 origin = item.corners[0];
    const Vector2 across = item.corners[3] - origin, up = item.corners[1] - origin;
    const float w = across.Magnitude(), h = up.Magnitude();
    // The tolerance is relative: an across edge 200 long may be off by 0.02 vertically and still
    // count as upright. The sign tests keep mirrored items out.
    const bool upright = std::abs(across.y) <= 1e-4f * std::abs(across.x) && across.x > 0 &&
                         std::abs(up.x) <= 1e-4f * std::abs(up.y) && up.y > 0;
    // Upright items need no map, and for an edge of zero or non-finite length none can be formed,
    // as the divisions below need a usable w and h.
    if (upright || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return {item.rect, std::nullopt};
    const Vector2 centre = (item.corners[0] + item.corners[2]) * 0.5f;
    // The item as it would lie unturned: same centre, same edge lengths. For a 4 x 2 item turned a
    // quarter left with corners (10, 0), (8, 0), (8, 4), (10, 4), the centre is (9, 2) and this is
    // x 7, y 1, width 4, height 2.
    const Rect r{centre.x - w / 2, centre.y - h / 2, w, h};
    // The linear part holds the unit directions of the across and up edges; in that example a = 0,
    // b = 1, c = -1, d = 0.
    Affine2D t{across.x / w, across.y / w, up.x / h, up.y / h, 0, 0};
    // Solved so that the bottom-left of `r` lands on corner 0: in the example e = 11 and f = -7,
    // which take (7, 1) to (10, 0).
    t.e = origin.x - (t.a * r.x + t.c * r.y);
    t.f = origin.y - (t.b * r.x + t.d * r.y);
    return {r, t};
}

// Searches backwards because the list is bottom first. It tests the item's screen bounds, not its
// turned shape, and its clip. The result points into `list`, so it lasts only as long as that list
// is left unchanged.
const DrawItem* TopRaycastHit(const std::vector<DrawItem>& list, Vector2 p) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!it->raycastable) continue;
        if (it->rect.Contains(p) && it->clip.Contains(p)) return &*it;
    }
    return nullptr;
}

}  // namespace hollin::engine::ui
