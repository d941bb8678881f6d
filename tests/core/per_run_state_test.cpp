// Every per-run state of the application core goes back to its start when the process state is reset.

#include "core_fixture.h"

#include "core/startup_command.h"
#include "engine/scene/scene_object.h"

namespace hollin::core {
namespace {

using hollin::testing::ExpectEachResets;

// PerRunStateTest adds nothing to CoreTest. It exists so that the fixture's set-up runs under a
// suite name of its own.
class PerRunStateTest : public testing::CoreTest {};

TEST_F(PerRunStateTest, CoreStateIsFreshAfterAReset) {
    // Each entry holds a name, a step that changes one piece of state, and a check that must be
    // true after the reset.
    ExpectEachResets({
        {"the AppConst settings",
         [] {
             AppConst::PatchServer = "http://127.0.0.1:1/";
             AppConst::SocketPort = 1;
             AppConst::PatchIgnorePaths.push_back("lua/");
         },
         [] {
             return AppConst::PatchServer.empty() && AppConst::SocketPort == 10000 &&
                    AppConst::PatchIgnorePaths.empty();
         }},
        {"the boot component's class-wide fields",
         [] {
             // The step changes the two flags only. The check also wants instace to be null, which
             // this step does not touch.
             Main::rebooted = true;
             Main::_is_lua_rebooting = true;
         },
         [] { return !Main::rebooted && !Main::_is_lua_rebooting && !Main::instace; }},
        {"the boot services", [] { BootServices::Get().keep_log_on = true; },
         [] { return !BootServices::Get().keep_log_on; }},
        {"the manager registry",
         [] {
             // Managers are attached to the object of this name, so it has to exist before one is
             // added.
             engine::SceneObject::Create(Facade::kRootObjectName);
             AppFacade::Instance().AddManager<Manager>("Probe");
         },
         [] { return AppFacade::Instance().ManagerNames().empty(); }},
        {"the manager catalog", [] { ManagerCatalog::RegisterManager<Manager>("Probe"); },
         [] { return !ManagerCatalog::FindManager("Probe"); }},
        {"the script paths, computed once a run",
         [] {
             // Get runs between the two path changes, so the script paths are worked out from
             // "/first". If they outlived the reset, lua_dir would still lie under "/first" and
             // not under the data path in force when the check runs.
             engine::Application::SetDataPath("/first");
             LuaConst::Get();
             engine::Application::SetDataPath("/second");
         },
         [] { return LuaConst::Get().lua_dir == engine::Application::dataPath() + "/Hollin/Lua"; }},
        {"the command start-up adds",
         [] {
             AppFacade::Instance().RegisterCommand(NotiConst::DISPATCH_MESSAGE, CommandOf<StartUpCommand>());
         },
         [] {
             // START_UP must be present on a fresh facade, so the check tells one that is back at
             // its start from one that was merely emptied.
             return !AppFacade::Instance().HasCommand(NotiConst::DISPATCH_MESSAGE) &&
                    AppFacade::Instance().HasCommand(NotiConst::START_UP);
         }},
    });
}

}  // namespace
}  // namespace hollin::core
