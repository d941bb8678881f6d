#pragma once
// How the UI components call into the scripts from UI events and frames, where no script caller can
// receive an error: a script error is handed to the script error report (script/util/script_errors.h) and
// the component goes on, so later events are delivered as usual. Main thread only.

#include <string_view>
#include <utility>

#include "binding/script_error.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "script/util/script_errors.h"

namespace hollin::views {

/// Runs `body`; a script error it raises is reported, not thrown.
template <class F>
void ReportingScriptErrors(F&& body) {
    try {
        std::forward<F>(body)();
    } catch (const binding::ScriptError& e) {
        script::ScriptErrors::Report(e);
    }
}

/// A sound request: calls the script function `function` ("PlayButtonSound", "PlayToggleSound") of the
/// script module "SoundManager" by name with (widget, audio source or nil). Nothing happens while no
/// script runtime manager is registered or the function is missing. A script error propagates.
void RequestSound(std::string_view function, const engine::Ref<engine::Component>& widget,
                  const engine::Ref<engine::AudioSource>& audio);

}  // namespace hollin::views
