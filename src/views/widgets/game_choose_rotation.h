#pragma once
// GameChooseRotation: a turntable chooser. Turns a ring of child objects about the vertical axis so
// that a chosen one is in front, keeps every child facing the way it faced before the ring turned,
// and darkens the sprites of each child by how far behind the front depth it sits: full brightness
// at the front depth, black 3 units or more from it.
//
// The front depth (`minz`) is the world z of child `start_obj`, taken once at start; a start index
// that names no child leaves it at 0, with a warning. `child_count` is only kept for scripts.
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace hollin::views::widgets {

class GameChooseRotation : public engine::Component {
  public:
    std::string TypeName() const override { return "GameChooseRotation"; }

    float angle = 0;
    engine::Ref<engine::SceneObject> obj;
    std::int32_t child_count = 12;
    std::int32_t start_obj = 0;
    float minz = 0;

    /// Puts item `index` in front: the ring turns to GetSingleAngle() x index. `minz` stays.
    void SetIndex(std::int32_t index);
    /// Item i is active exactly when i < count.
    void SetChildCount(float count);
    /// 360 / the number of items; 0 without items.
    float GetSingleAngle() const;
    /// Turns the ring to `val` degrees, the items to -`val`, and shades the items' sprites.
    void SetAngle(float val);

  protected:
    void Start() override;
};

}  // namespace hollin::views::widgets
