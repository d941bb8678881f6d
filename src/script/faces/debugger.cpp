#include "script/faces/faces.h"

#include <string>
#include <vector>

#include "binding/binding.h"
#include "binding/registry_keys.h"
#include "engine/base/log.h"
#include "engine/base/process_local.h"

namespace hollin::script {

namespace {

// Process-wide, as the engine log it gates; per run.
engine::ProcessLocal<bool> use_log{engine::ProcessState::Stage::Host, [] { return true; }};

/// Debugger.Log and its siblings: the arguments joined as print joins them, to the engine log. The text is
/// built by Lua calls first, while this frame holds nothing to destroy; the C++ part raises nothing itself.
template <engine::LogLevel Level>
int LogArguments(lua_State* L) {
    if (Level == engine::LogLevel::Info && !*use_log) return 0;
    binding::detail::PushJoinedAsPrint(L, "Debugger.Log");
    size_t len = 0;
    const char* text = lua_tolstring(L, -1, &len);
    bool failed = false;
    try {
        engine::Log::Write(Level, std::string_view(text, len));
    } catch (const std::exception& e) {
        binding::detail::SetPendingError(e.what());
        failed = true;
    }
    if (failed) return binding::detail::RaisePending(L, 1);
    return 0;
}

}  // namespace

void RegisterDebuggerFaces(binding::ClassRegistry& registry) {
    registry.StaticClass("Debugger")
        .Raw("Log", LogArguments<engine::LogLevel::Info>)
        .Raw("LogWarning", LogArguments<engine::LogLevel::Warning>)
        .Raw("LogError", LogArguments<engine::LogLevel::Error>)
        .StaticProperty(
            "useLog", [] { return *use_log; }, [](bool on) { *use_log = on; })
        .Static("RegisteredClasses",
                [&registry] {
                    std::vector<std::string> names;
                    for (const binding::ClassInfo* c : registry.PlacedClasses())
                        names.push_back(c->qualified);
                    return names;
                })
        .Static("PreloadNames", [&registry] { return registry.PreloadNames(); });
}

}  // namespace hollin::script
