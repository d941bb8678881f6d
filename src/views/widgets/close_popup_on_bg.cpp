/*
 * Turns a click on a popup panel's bare background into a script call that closes the popup. Start
 * does the wiring once: it derives the view name, finds or adds the button, puts a relay on the
 * first child and adds the click listener. The listener reads view_name_ and is_enable at the
 * moment of each click.
 */
#include "views/widgets/close_popup_on_bg.h"

#include "binding/value.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "script/util/util.h"
#include "views/button_handler.h"
#include "views/script_calls.h"

namespace hollin::views::widgets {

std::string ClosePopupOnBg::ViewNameOf(const std::string& panel_name) {
    static constexpr std::string_view kPanel = "Panel", kView = "View";
    std::string out;
    for (size_t at = 0; at < panel_name.size();) {
        // compare() clamps its length at the end of the string, so a short tail simply fails to
        // match. For "ShopPanel", four letters are copied, the match at 4 appends "View", and at
        // becomes 9, the end.
        if (panel_name.compare(at, kPanel.size(), kPanel) == 0) {
            out += kView;
            at += kPanel.size();
        } else {
            out += panel_name[at++];
        }
    }
    return out;
}

void ClosePopupOnBg::Start() {
    engine::SceneObject& obj = *gameObject();
    const std::string& name = obj.Name();
    if (!name.ends_with("Panel")) {
        engine::Log::Warning(kNotOnPanel);
        return;
    }
    view_name_ = ViewNameOf(name);
    button = obj.GetComponent<engine::ui::Button>();
    if (!button) button = obj.AddComponent<engine::ui::Button>();
    // The relay on the content takes the presses that land on it, so they never reach the panel.
    if (transform()->childCount() > 0) {
        engine::SceneObject& content = *transform()->GetChild(0)->gameObject();
        if (!content.GetComponent<ButtonHandler>()) ButtonHandler::Get(content);
    }
    // The listener tests this Ref before each use, because the button's event can outlive the
    // component. Testing is_enable inside it lets SetEnable take effect on the next click without
    // rewiring.
    engine::Ref<ClosePopupOnBg> self(this);
    button->onClick.AddListener([self] {
        if (!self || !self->is_enable) return;
        const binding::Value args[] = {binding::Value(self->view_name_), binding::Value(1)};
        ReportingScriptErrors([&] { script::Util::CallMethod("CtrlManager", "Close", args); });
    });
}

}  // namespace hollin::views::widgets
