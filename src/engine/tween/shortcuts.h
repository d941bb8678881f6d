#pragma once
// Tweeners for the usual targets: positions, rotations and scales of transforms, anchored positions of
// rectangle transforms, the alpha of canvas groups and graphics, and the colour of graphics. Each
// targets the component it moves (so the component's destruction kills it, and the component-level
// controls of component_controls.h find it), plays at once and first moves on the next frame.
// Main thread only.

#include "engine/base/math.h"
#include "engine/tween/tweener.h"

namespace hollin::engine {
class Transform;
class RectTransform;
}  // namespace hollin::engine
namespace hollin::engine::ui {
class CanvasGroup;
class Graphic;
}  // namespace hollin::engine::ui

namespace hollin::engine::tween {

/// How a rotation tween turns: the short way to the end orientation, or through the Euler angles
/// given, so 360 turns once round.
enum class RotateMode { Fast = 0, FastBeyond360 = 1 };

/// The world position.
Ref<Tweener> Move(Transform& target, Vector3 end, float duration);
Ref<Tweener> LocalMove(Transform& target, Vector3 end, float duration);
/// The world rotation, to the Euler angles `end` (degrees).
Ref<Tweener> Rotate(Transform& target, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
Ref<Tweener> LocalRotate(Transform& target, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
/// The local scale.
Ref<Tweener> Scale(Transform& target, Vector3 end, float duration);
Ref<Tweener> AnchorPos(RectTransform& target, Vector2 end, float duration);
/// The group's alpha.
Ref<Tweener> Fade(ui::CanvasGroup& target, float end, float duration);
/// The alpha of the graphic's colour.
Ref<Tweener> Fade(ui::Graphic& target, float end, float duration);
Ref<Tweener> ColorTo(ui::Graphic& target, Color end, float duration);

}  // namespace hollin::engine::tween
