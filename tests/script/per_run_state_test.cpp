// Every per-run state of the script host goes back to its start when the process state is reset.

#include <array>

#include "binding/script_state.h"
#include "script/runtime/lua_binder.h"
#include "script/util/shared_random.h"
#include "script_fixture.h"

namespace hollin::script::testing {
namespace {

using hollin::testing::ExpectEachResets;

class PerRunStateTest : public ScriptTest {};

// Four draws over a wide range are compared as a group, so that two unrelated sequences agreeing
// by chance is practically ruled out.
std::array<std::int32_t, 4> Draws() {
    std::array<std::int32_t, 4> draws{};
    for (auto& d : draws) d = SharedRandom::Range(0, 2147483647);
    return draws;
}

TEST_F(PerRunStateTest, ScriptHostStateIsFreshAfterAReset) {
    std::array<std::int32_t, 4> seeded{};
    int handled = 0;
    binding::ScriptState state;
    // The classes must be registered for the last entry, whose script reads and writes
    // Binding.Debugger.
    RegisterScriptClasses(state.Registry());
    // Each entry names a state, disturbs it, and gives a check that holds only if the state is
    // back at its start.
    ExpectEachResets({
        // A reset seeds the generator from the system again, so the seeded sequence does not come back.
        {"the shared random generator",
         [&] {
             // Seeding again after recording rewinds the generator: without a reset the next four
             // draws would equal the recorded ones exactly.
             SharedRandom::Seed(12345);
             seeded = Draws();
             SharedRandom::Seed(12345);
         },
         [&] { return Draws() != seeded; }},
        {"the data directory, computed once a run",
         [&] {
             // The first path is computed and remembered, then the setting moves on. A value
             // surviving the reset would still point at "first".
             engine::Application::SetPersistentDataPath((dir() / "first").string());
             Util::DataPath();
             engine::Application::SetPersistentDataPath((dir() / "second").string());
         },
         [] { return Util::DataPath() == engine::Application::persistentDataPath() + "/hollin/"; }},
        {"the report of script errors",
         [&] { ScriptErrors::SetHandler([&](const binding::ScriptError&) { ++handled; }); },
         [&] {
             // The handler counts into a local, so an unchanged count means that it was dropped.
             const int before = handled;
             ScriptErrors::Report(binding::ScriptError("per-run state test: reported to nobody"));
             return handled == before;
         }},
        {"the binding catalog", [] { BindingCatalog::Set("Probe", [](binding::ClassRegistry&) {}); },
         [] { return BindingCatalog::Find("Probe") == nullptr; }},
        {"Binding.Debugger.useLog", [&] { state.DoString("Binding.Debugger.useLog = false"); },
         [&] { return state.DoString("return Binding.Debugger.useLog").front().Truthy(); }},
    });
}

}  // namespace
}  // namespace hollin::script::testing
