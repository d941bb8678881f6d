#pragma once
// ClosePopupOnBg: on a popup panel, a click on the panel's own area outside its content asks the
// script side to close the popup, through "CtrlManager"."Close"(view name, 1).
//
// Set up once, on its first frame: the object's name must end in "Panel" (else a warning and no click
// handling); the view name is the object's name with every "Panel" replaced by "View". The panel gets
// a button if it has none, and its first child (the content) gets a pointer relay, so presses on the
// content land there and only presses on the background reach the panel's button. SetEnable switches
// the closing on and off at any time. Main thread only.

#include <string>

#include "engine/scene/component.h"
#include "engine/ui/selectable.h"

namespace hollin::views::widgets {

class ClosePopupOnBg : public engine::Component {
  public:
    std::string TypeName() const override { return "ClosePopupOnBg"; }

    engine::Ref<engine::ui::Button> button;
    bool is_enable = true;

    void SetEnable(bool val) { is_enable = val; }

    /// The view name the panel closes by ("" until set up, or when the object is no panel).
    const std::string& view_name() const { return view_name_; }

    static constexpr const char* kNotOnPanel = "ClosePopupOnBg 只能添加在panel上";

    /// "ShopPanel" -> "ShopView"; every occurrence is replaced ("PanelShopPanel" -> "ViewShopView").
    static std::string ViewNameOf(const std::string& panel_name);

  protected:
    void Start() override;

  private:
    std::string view_name_;
};

}  // namespace hollin::views::widgets
