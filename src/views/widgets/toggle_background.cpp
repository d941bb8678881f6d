/*
 * Keeps a background in step with a toggle: one class edits a graphic's alpha, the other switches
 * a whole object on and off.
 */
#include "views/widgets/toggle_background.h"

#include "engine/scene/scene_object.h"

namespace hollin::views::widgets {

void ToggleSwitch::Start() {
    m_tog = gameObject()->GetComponent<engine::ui::Toggle>();
    if (!m_tog) return;
    m_img = m_tog->targetGraphic;
    engine::Ref<ToggleSwitch> self(this);
    m_tog->onValueChanged.AddListener([self](bool on) {
        if (self) self->hide_bg(on);
    });
    // The listener hears later changes, so the state at start is applied here.
    hide_bg(m_tog->isOn());
}

void ToggleSwitch::hide_bg(bool val) {
    if (m_img) m_img->color.a = val ? 0.0f : 255.0f;
}

void ToggleHelper::ToggleValueChange(bool val) {
    if (backGroubd) backGroubd->SetActive(!val);
}

}  // namespace hollin::views::widgets
