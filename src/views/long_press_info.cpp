#include "views/long_press_info.h"

#include <stdexcept>

#include "engine/base/time.h"
#include "views/button_handler.h"
#include "views/lua_behaviour.h"
#include "views/script_calls.h"

namespace hollin::views {

std::shared_ptr<LongPressInfo> LongPressInfo::Create(const engine::Ref<engine::ui::Button>& button) {
    if (!button) throw std::invalid_argument("a long-press detector needs a button");
    std::shared_ptr<LongPressInfo> info(new LongPressInfo(button));
    engine::Ref<ButtonHandler> handler = ButtonHandler::Get(*button->gameObject());
    handler->onDown.Add([info](engine::Vector2) { info->OnDown(); });
    handler->onUp.Add([info](engine::Vector2) { info->OnUp(); });
    handler->onExit.Add([info](engine::Vector2) { info->OnExit(); });
    return info;
}

bool LongPressInfo::Allowed() const {
    const engine::ui::Button* b = button_.get();
    return b && b->IsInteractable() && LuaBehaviour::interactable;
}

void LongPressInfo::OnDown() {
    if (!Allowed()) return;
    is_pressing = true;
    press_time = static_cast<float>(engine::Time::time());
    is_press_func_called = false;
}

void LongPressInfo::OnUp() {
    if (!is_pressing) return;
    is_pressing = false;
    if (!Allowed() || is_press_func_called || !click_call_back) return;
    ReportingScriptErrors([&] {
        RequestSound("PlayButtonSound", button_, audio);
        // The sound request may have run any script; the handle is tested again.
        if (click_call_back) click_call_back.Invoke(button_);
    });
}

void LongPressInfo::Update(float now) {
    if (!is_pressing || !(now - press_time > begin_interval)) return;
    if (!(interval >= 0 || !is_press_func_called)) return;
    if (!(now - last_press_func_time > interval) || !press_call_back) return;
    last_press_func_time = now;
    ReportingScriptErrors([&] { press_call_back.Invoke(button_); });
    is_press_func_called = true;
}

}  // namespace hollin::views
