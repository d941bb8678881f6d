/*
 * Forwards a widget's sound request to the script side by module and function name, passing two
 * arguments even when no audio source is given.
 */
#include "views/script_calls.h"

#include "binding/value.h"
#include "script/util/util.h"

namespace hollin::views {

void RequestSound(std::string_view function, const engine::Ref<engine::Component>& widget,
                  const engine::Ref<engine::AudioSource>& audio) {
    const binding::Value args[] = {binding::Value(widget), audio ? binding::Value(audio) : binding::Value()};
    script::Util::CallMethod("SoundManager", function, args);
}

}  // namespace hollin::views
