#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the change
// applied. Pure functions; safe on any thread.

#include <limits>

namespace hollin::engine::tween {

enum class Ease {
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kFirstEase = Ease::Linear;
inline constexpr Ease kLastEase = Ease::InOutBounce;

/// The shape parameter that asks for each curve's default.
inline constexpr float kDefaultShape = std::numeric_limits<float>::quiet_NaN();
/// The back curves' default overshoot.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// The eased share at progress `t` (clamped to 0..1). `shape` is the back curves' overshoot (default
/// kDefaultOvershoot) and the elastic curves' amplitude (default 1; below 1 counts as 1); `period` is
/// the elastic curves' period (0 or less gives 0.3, and 0.45 for InOutElastic). Every curve starts at
/// 0 and ends at 1 exactly.
float Evaluate(Ease ease, float t, float shape = kDefaultShape, float period = 0);

/// The name of a curve ("OutQuad"), or "" for a value outside the enumeration.
const char* EaseName(Ease ease);

}  // namespace hollin::engine::tween
