/*
 * Paints a finished draw list through a DrawTarget and composes nine-sliced textures from plain
 * DrawTexture calls. Items are painted in list order, so later ones cover earlier ones. A graphic
 * paints itself inside a transform scope, while a sprite is drawn directly as one whole texture.
 */
#include "engine/ui/draw_target.h"

#include <algorithm>

#include "engine/spatial/renderer.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"

namespace hollin::engine::ui {

void PaintDrawList(DrawTarget& target, const std::vector<DrawItem>& list) {
    for (const DrawItem& item : list) {
        if (!item.visible || item.clip.width <= 0 || item.clip.height <= 0) continue;
        if (item.graphic) {
            const ItemPlacement placed = Placement(item);
            // Lives until the end of this branch, so it covers Paint and is cleared before the
            // next item.
            DrawTarget::TransformScope transform(target, placed.transform);
            item.graphic->Paint(
                target, PaintContext{placed.rect, item.clip, item.alpha, placed.transform.has_value()});
        } else if (item.sprite) {
            const Ref<Texture2D> tex = item.sprite->sprite.get();
            if (const RgbaImage* pixels = tex ? DecodedTexture(*tex) : nullptr)
                target.DrawTexture(item.rect, *pixels, {0, 0, 1, 1}, item.sprite->color, item.clip);
        }
    }
}

void DrawTarget::DrawSlicedTexture(Rect rect, const RgbaImage& tex, SliceBorder border, Color tint, Rect clip,
                                   bool fill_center) {
    if (border.empty() || tex.width <= 0 || tex.height <= 0) {
        DrawTexture(rect, tex, {0, 0, 1, 1}, tint, clip);
        return;
    }
    const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
    // The borders within the texture, and on the screen at texture size, shrunk together when the
    // rectangle cannot hold both.
    const float l = std::clamp(border.left, 0.0f, tw), r = std::clamp(border.right, 0.0f, tw - l);
    // The bottom border is clamped first and the top gets what is left: in a texture 10 high, 8
    // and 5 become 8 and 2, so they never overlap.
    const float b = std::clamp(border.bottom, 0.0f, th), t = std::clamp(border.top, 0.0f, th - b);
    // Borders of 20 and 20 in a width of 30 give 0.75: each draws 15 wide and the middle column is
    // skipped as empty. Height scales on its own.
    const float sx = l + r > rect.width && l + r > 0 ? rect.width / (l + r) : 1.0f;
    const float sy = b + t > rect.height && b + t > 0 ? rect.height / (b + t) : 1.0f;
    const float xs[4] = {rect.x, rect.x + l * sx, rect.xMax() - r * sx, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + b * sy, rect.yMax() - t * sy, rect.yMax()};
    const float us[4] = {0, l / tw, 1 - r / tw, 1};
    const float vs[4] = {0, b / th, 1 - t / th, 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fill_center) continue;
            const Rect part{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            const Rect part_uv{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            if (part.width > 0 && part.height > 0 && part_uv.width > 0 && part_uv.height > 0)
                DrawTexture(part, tex, part_uv, tint, clip);
        }
    }
}

}  // namespace hollin::engine::ui
