#pragma once
// ColorGroup: tints every graphic and sets the interactable state of every selectable widget in its
// object's subtree (the object's own and inactive ones included).
//
// Each time the component is enabled it applies `m_Color` and `m_interactable`. SetColor tints without
// changing `m_Color`, so the next enabling restores `m_Color`; SetInteractable also stores its value in
// `m_interactable`, so the next enabling keeps it. The graphics and widgets found by the last call are
// kept in all_child_ and all_select_. Main thread only.

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace hollin::views::widgets {

class ColorGroup : public engine::Component {
  public:
    std::string TypeName() const override { return "ColorGroup"; }

    engine::Color m_Color{1, 1, 1, 1};
    bool m_interactable = true;

    void SetColor(engine::Color color);
    void SetInteractable(bool value);

    const std::vector<engine::Ref<engine::ui::Graphic>>& children() const { return all_child_; }
    const std::vector<engine::Ref<engine::ui::Selectable>>& selectables() const { return all_select_; }

  protected:
    void OnEnable() override;

  private:
    std::vector<engine::Ref<engine::ui::Graphic>> all_child_;
    std::vector<engine::Ref<engine::ui::Selectable>> all_select_;
};

}  // namespace hollin::views::widgets
