#pragma once
// PerspectiveUI: parallax. Moves a set of UI layers by different fractions of an offset: a scroll
// view's content displacement, one a script sets, and on phones the device's tilt.
//
// Positions are taken once at start; afterwards each layer sits at its start position plus its
// displacement (the offset times its factor per axis), so offsets never pile up in the layers. Only
// the tilt offset accumulates: each SetOffset in tilt mode advances it by the frame time times the
// rotation rate times the scale, capped from above at m_GyroOffsetMax (there is no lower cap), and
// the tilt transform sits at its start position plus that offset. Tilt mode is switched off at start
// on platforms that are not phones. A layer list that is empty counts as absent. Main thread only.

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/ui/scroll_rect.h"

namespace hollin::views::widgets {

class PerspectiveUI : public engine::Component {
  public:
    struct Item {
        engine::Ref<engine::Transform> m_UITransform;
        engine::Vector3 m_Offset;
        engine::Vector2 m_Factor;
        engine::Vector3 m_InitPosition;

        // The fields a template gives, for the component type registry.
        static constexpr auto kFieldRecord = std::make_tuple(
            std::pair{"m_UITransform", &Item::m_UITransform}, std::pair{"m_Offset", &Item::m_Offset},
            std::pair{"m_Factor", &Item::m_Factor}, std::pair{"m_InitPosition", &Item::m_InitPosition});
    };

    std::string TypeName() const override { return "PerspectiveUI"; }

    engine::Vector2 m_Offset;
    engine::Ref<engine::ui::ScrollRect> m_FollowScroll;
    bool m_useGyro = false;
    engine::Vector2 m_GyroOffsetMax;
    engine::Ref<engine::Transform> m_GyroTransform;
    engine::Vector3 scroll_init_pos, gyro_init_pos, gyro_offset;
    std::vector<Item> m_UILayers;

    void SetOffset(engine::Vector2 offset);

  protected:
    void Start() override;
    void Update() override;

  private:
    void AdvanceGyroOffset();
};

}  // namespace hollin::views::widgets
