#pragma once
// ShowRectVal: a layout inspection aid that copies its rectangle transform's values into visible
// fields every frame (offsets, anchors, local and world positions, pivot, size delta, rectangle, and
// the screen size). It changes nothing else. Main thread only.

#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace hollin::views::widgets {

class ShowRectVal : public engine::Component {
  public:
    std::string TypeName() const override { return "ShowRectVal"; }

    engine::Ref<engine::RectTransform> rect_trans;
    engine::Vector2 offsetMin, offsetMax, anchorMin, anchorMax;
    engine::Vector3 localPosition, position;
    engine::Vector2 pivot, sizeDelta;
    engine::Rect rect;
    engine::Vector2 screen_size;

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace hollin::views::widgets
