/*
 * Shifts UI layers by different amounts to give an impression of depth. Scroll events, scripts
 * and, in tilt mode, Update all go through SetOffset, which stores the offset and places each
 * layer afresh from its start position. Start has to record those positions first, since every
 * later placement is relative to them.
 */
#include "views/widgets/perspective_ui.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/base/time.h"
#include "engine/input/input.h"

namespace hollin::views::widgets {

void PerspectiveUI::Start() {
    engine::Input::gyro().enabled = true;
    if (m_UILayers.empty()) return;
    if (!engine::Application::isMobilePlatform()) m_useGyro = false;
    for (Item& layer : m_UILayers) {
        if (!layer.m_UITransform) continue;
        layer.m_Offset = {0, 0, 0};
        layer.m_InitPosition = layer.m_UITransform->localPosition();
    }
    if (m_GyroTransform) {
        gyro_init_pos = m_GyroTransform->localPosition();
        gyro_offset = {0, 0, 0};
    }
    if (m_FollowScroll && m_FollowScroll->content) {
        scroll_init_pos = m_FollowScroll->content->localPosition();
        engine::Ref<PerspectiveUI> self(this);
        // The displacement is measured from the content's start position, so without tilt,
        // scrolling back to the start returns the layers to their places.
        m_FollowScroll->onValueChanged.AddListener([self](engine::Vector2) {
            if (!self || !self->m_FollowScroll || !self->m_FollowScroll->content) return;
            const engine::Vector3 moved =
                self->m_FollowScroll->content->localPosition() - self->scroll_init_pos;
            self->SetOffset({moved.x, moved.y});
        });
    }
}

void PerspectiveUI::Update() {
    // Passing the stored offset back leaves it unchanged; the call is there to advance the tilt
    // and move the layers when nothing scrolls.
    if (m_useGyro) SetOffset(m_Offset);
}

void PerspectiveUI::AdvanceGyroOffset() {
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 rate = engine::Input::gyro().rotationRateUnbiased;
    // The axes cross over: turning about y shifts along x, and turning about x shifts along y.
    // With a maximum of 50, a rate of 0.5 and a frame of 0.02 s, the step is 0.5.
    gyro_offset = {std::min(m_GyroOffsetMax.x, gyro_offset.x + dt * m_GyroOffsetMax.x * rate.y),
                   std::min(m_GyroOffsetMax.y, gyro_offset.y + dt * m_GyroOffsetMax.y * rate.x), 0};
}

void PerspectiveUI::SetOffset(engine::Vector2 offset) {
    m_Offset = offset;
    // Tilt is added to this copy and not to m_Offset, because Update feeds m_Offset back in and
    // would otherwise add the tilt again each frame.
    engine::Vector3 v{offset.x, offset.y, 0};
    if (m_UILayers.empty()) return;
    if (m_useGyro && m_GyroTransform) {
        AdvanceGyroOffset();
        v = v + gyro_offset;
        m_GyroTransform->SetLocalPosition(gyro_init_pos + gyro_offset);
    }
    for (Item& layer : m_UILayers) {
        if (!layer.m_UITransform) continue;
        // An offset of 100 with a factor of 0.2 puts the layer 20 units from its start.
        layer.m_Offset = {v.x * layer.m_Factor.x, v.y * layer.m_Factor.y, 0};
        layer.m_UITransform->SetLocalPosition(layer.m_InitPosition + layer.m_Offset);
    }
}

}  // namespace hollin::views::widgets
