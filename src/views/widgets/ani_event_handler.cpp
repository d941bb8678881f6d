#include "views/widgets/ani_event_handler.h"

#include "views/script_calls.h"

namespace hollin::views::widgets {

void AniEventHandler::AniEventCallBack(std::int32_t event_type) {
    ReportingScriptErrors([&] { CallBackRaising(event_type); });
}

void AniEventHandler::CallBackRaising(std::int32_t event_type) const {
    if (call_back_) call_back_.Invoke(event_type);
}

}  // namespace hollin::views::widgets
