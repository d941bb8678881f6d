#pragma once
// The order in which the UI is drawn, shared by the snapshot renderer and the raycaster (the top-most
// target under a point is the last drawn there).
//
// Every root canvas of the live scene is walked depth first, children in sibling order. Each canvas
// that is a root or overrides sorting opens a batch keyed by (sorting layer rank, sorting order);
// batches draw in key order, equal keys in the order they were met; inside a batch, graphics draw in
// tree order, and nested canvases that do not override sorting draw inline. Inactive objects,
// disabled canvases and disabled graphics are skipped with what is under them (a disabled graphic
// only itself).
//
// Under the canvases come the sprite renderers that cameras see: camera by camera in increasing
// depth, each camera's sprites in (sorting layer rank, sorting order) order, equal keys in tree
// order. A sprite is seen by a camera when it is enabled on an active object whose layer is in the
// camera's culling mask, has a texture, and lies in front of the camera; it is drawn at its screen
// bounds (its texture at 100 pixels a world unit, centred on its object, scaled and turned with it),
// clipped to the camera's pixel rectangle. Sprites never take pointer input. Main thread only.

#include <array>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/ui/affine.h"

namespace hollin::engine {
class SpriteRenderer;
}

namespace hollin::engine::ui {

class Graphic;

struct DrawItem {
    /// What draws: a canvas graphic, or (graphic null) a sprite renderer seen by a camera.
    const Graphic* graphic = nullptr;
    const SpriteRenderer* sprite = nullptr;
    /// The graphic's rectangle on the screen (its bounds when it is rotated).
    Rect rect;
    /// The rectangle's corners on the screen, in the order its own axes give them: bottom-left,
    /// top-left, top-right, bottom-right (rect's corners when it is upright).
    std::array<Vector2, 4> corners{};
    /// The screen area masks above leave visible (huge when none).
    Rect clip;
    /// The canvas groups' alpha.
    float alpha = 1;
    /// Pointer input can reach it: its canvas has a raycaster, no group above blocks it, and the
    /// graphic is a raycast target.
    bool raycastable = false;
    /// Drawn at all (a Mask with showMaskGraphic off still clips without drawing).
    bool visible = true;
};

/// Where an item's graphic is drawn: its rectangle upright (the size it has in its own axes, centred
/// where it lies) and the map that lays that onto the screen when it is rotated, mirrored or skewed;
/// none when `rect` is already where it goes.
struct ItemPlacement {
    Rect rect;
    std::optional<Affine2D> transform;
};
ItemPlacement Placement(const DrawItem& item);

/// Every graphic of the live UI, bottom first.
std::vector<DrawItem> BuildDrawList();

/// The same list, built again only when something it was built from has changed since: the scene's
/// version (engine/scene/scene_version.h: objects, components, activity, placement), or a value that
/// components keep as plain data (a canvas's sorting, the rank of its sorting layer, a canvas group's
/// alpha and switches, a graphic's raycastTarget, a mask's showMaskGraphic). So the pointer events of a
/// frame share one list while nothing moves, and a change made by a handler between two events is
/// seen by the second. The reference is valid until the next call; the list holds its graphics alive
/// until it is built again. Sprite settings (sorting, cameras' projection) do not rebuild it: sprites take
/// no pointer input, and drawing builds its list afresh.
const std::vector<DrawItem>& CurrentDrawList();

/// The top-most raycastable graphic's item at a screen point, or null when none is hit.
const DrawItem* TopRaycastHit(const std::vector<DrawItem>& list, Vector2 screen);

}  // namespace hollin::engine::ui
