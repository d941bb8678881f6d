#pragma once
// A set of tween settings and callbacks to give many tweens at once: Tween::SetAs copies every one of
// them, set or left at its default, onto the tween. Changing the set afterwards changes no tween.
// Main thread only.

#include "engine/base/object.h"
#include "engine/tween/tween.h"

namespace hollin::engine::tween {

class TweenParams : public Object, public TweenSetters<TweenParams> {
  public:
    TweenSettings settings;

    TweenSettings& EditSettings() { return settings; }
    void SettingsEdited() {}
    /// Back to the defaults.
    void Clear() { settings = TweenSettings(); }
};

}  // namespace hollin::engine::tween
