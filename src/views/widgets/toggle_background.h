#pragma once
// Two ways of hiding a toggle's background while the toggle is on.
//
// ToggleSwitch: hides a toggle's background graphic (its target graphic) while the toggle is on.
//
// On its first frame it wires itself to the toggle on its own object and applies the toggle's current
// state once; without a toggle nothing is wired. Hiding keeps the graphic's red, green and blue and
// sets its alpha to 0; showing sets alpha to 255, which draws as fully opaque (any alpha of 1 or more
// does). Main thread only.

#include <string>

#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"

namespace hollin::views::widgets {

class ToggleSwitch : public engine::Component {
  public:
    std::string TypeName() const override { return "ToggleSwitch"; }

    engine::Ref<engine::ui::Toggle> m_tog;
    engine::Ref<engine::ui::Graphic> m_img;

    void hide_bg(bool val);

  protected:
    void Start() override;
};

/// ToggleHelper: hides a background object while a toggle is on. Its operation is bound to a toggle's
/// value event on the template; the host never calls it.
class ToggleHelper : public engine::Component {
  public:
    std::string TypeName() const override { return "ToggleHelper"; }

    engine::Ref<engine::SceneObject> backGroubd;

    /// The background is active exactly while `val` is false.
    void ToggleValueChange(bool val);
};

}  // namespace hollin::views::widgets
