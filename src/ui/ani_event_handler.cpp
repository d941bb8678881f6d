/*
 * Calls the registered script function; the engine's entry point wraps the raising one, so errors
 * are reported there.
 */
#include "ui/ani_event_handler.h"

#include "ui/script_calls.h"

namespace hollin::ui {

void AniEventHandler::AniEventCallBack(std::int32_t event_type) {
    ReportingScriptErrors([&] { CallBackRaising(event_type); });
}

void AniEventHandler::CallBackRaising(std::int32_t event_type) const {
    if (call_back) call_back.Invoke(event_type);
}

}  // namespace hollin::ui
