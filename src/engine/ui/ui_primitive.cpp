/*
 * Fills a primitive's shape by passing the polygons from the subclass's Polygons to the painter in
 * one call.
 */
#include "engine/ui/ui_primitive.h"

namespace hollin::engine::ui {

void UIPrimitive::PaintShape(DrawTarget& painter, const PaintContext& ctx, Vector2 offset,
                             Color color) const {
    // Written as a negation so a NaN alpha is also turned away.
    if (!(color.a > 0)) return;
    const Rect moved{ctx.rect.x + offset.x, ctx.rect.y + offset.y, ctx.rect.width, ctx.rect.height};
    Ref<Texture2D> tex = sprite.get();
    const RgbaImage* pixels = tex ? DecodedTexture(*tex) : nullptr;
    painter.FillPolygons(Polygons(moved), color, ctx.clip, pixels, moved);
}

}  // namespace hollin::engine::ui
