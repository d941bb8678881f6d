#pragma once
// Shapes drawn as convex polygons inside a graphic's rectangle: the base of UICircle (ui_circle.h)
// and UILine (ui_line.h).
//
// A primitive is a graphic like an image: its colour (with tint, alpha and gradient) fills its
// polygons, or with a sprite the sprite stretched over the whole rectangle shows through them,
// multiplied by the colour; shadows and outlines draw the same shape moved and in their colour, and
// pointer input hits the whole rectangle. Where polygons overlap a pixel is blended once, so a
// translucent shape shows no seams. Main thread only.

#include <vector>

#include "engine/base/asset.h"
#include "engine/bundles/asset_ref.h"
#include "engine/ui/graphic.h"

namespace hollin::engine::ui {

class UIPrimitive : public Graphic {
  public:
    /// A whole texture mapped onto the rectangle; without one the shape is plain colour.
    AssetRef<Texture2D> sprite;

    /// The shape's convex polygons for the graphic drawn in `rect` (screen pixels, y up).
    virtual std::vector<Polygon> Polygons(Rect rect) const = 0;

    void PaintShape(DrawTarget& painter, const PaintContext& ctx, Vector2 offset, Color color) const override;
};

}  // namespace hollin::engine::ui
