/*
 * Looks up the object's rectangle transform once at start and copies its layout values into the
 * component's fields each frame, so they can be watched as the layout changes.
 */
#include "views/widgets/show_rect_val.h"

#include "engine/app/screen.h"
#include "engine/scene/scene_object.h"

namespace hollin::views::widgets {

void ShowRectVal::Start() {
    rect_trans = engine::Ref<engine::RectTransform>(gameObject()->rectTransform());
}

void ShowRectVal::Update() {
    // Without a rectangle transform the fields, screen size included, are left as they were.
    if (!rect_trans) return;
    const engine::RectTransform& r = *rect_trans;
    offsetMin = r.offsetMin();
    offsetMax = r.offsetMax();
    anchorMin = r.anchorMin();
    anchorMax = r.anchorMax();
    localPosition = r.localPosition();
    position = r.position();
    pivot = r.pivot();
    sizeDelta = r.sizeDelta();
    rect = r.rect();
    screen_size = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

}  // namespace hollin::views::widgets
