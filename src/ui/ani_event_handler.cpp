#include "ui/ani_event_handler.h"

#include "ui/script_calls.h"

namespace hollin::ui {

void AniEventHandler::AniEventCallBack(std::int32_t event_type) {
    if (!call_back) return;
    ReportingScriptErrors([&] { call_back.Call(event_type); });
}

}  // namespace hollin::ui
