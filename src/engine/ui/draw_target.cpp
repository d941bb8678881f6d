#include "engine/ui/draw_target.h"

#include "engine/spatial/renderer.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"

namespace hollin::engine::ui {

void PaintDrawList(DrawTarget& target, const std::vector<DrawItem>& list) {
    for (const DrawItem& item : list) {
        if (!item.visible || item.clip.width <= 0 || item.clip.height <= 0) continue;
        if (item.graphic) {
            item.graphic->Paint(target, PaintContext{item.rect, item.clip, item.alpha});
        } else if (item.sprite) {
            const Ref<Texture2D> tex = item.sprite->sprite.get();
            if (const RgbaImage* pixels = tex ? DecodedTexture(*tex) : nullptr)
                target.DrawTexture(item.rect, *pixels, {0, 0, 1, 1}, item.sprite->color, item.clip);
        }
    }
}

}  // namespace hollin::engine::ui
