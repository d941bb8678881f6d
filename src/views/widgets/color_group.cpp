/*
 * Pushes one colour and one interactable flag onto a whole subtree, searching it afresh on each
 * call so that children added since the last call are covered.
 */
#include "views/widgets/color_group.h"

#include "engine/scene/scene_object.h"

namespace hollin::views::widgets {

void ColorGroup::OnEnable() {
    SetColor(m_Color);
    SetInteractable(m_interactable);
}

void ColorGroup::SetColor(engine::Color color) {
    all_child_ = gameObject()->GetComponentsInChildren<engine::ui::Graphic>(true);
    // Replaces the whole colour, alpha included.
    for (const auto& g : all_child_) g->color = color;
}

void ColorGroup::SetInteractable(bool value) {
    all_select_ = gameObject()->GetComponentsInChildren<engine::ui::Selectable>(true);
    m_interactable = value;
    for (const auto& s : all_select_) s->SetInteractable(value);
}

}  // namespace hollin::views::widgets
