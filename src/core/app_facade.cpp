#include "core/app_facade.h"

#include <memory>

#include "core/noti_const.h"
#include "core/shutdown_command.h"
#include "core/startup_command.h"
#include "engine/base/process_state.h"

namespace hollin::core {

namespace {
// The facade and its controller live for the whole process; a fresh process has only what the
// framework registers itself, not the commands start-up added.
const engine::ProcessState::Registration kReset{
    engine::ProcessState::Stage::Core,
    [] { AppFacade::Instance().RemoveCommand(NotiConst::DISPATCH_MESSAGE); }};
}  // namespace

AppFacade& AppFacade::Instance() {
    static const std::unique_ptr<AppFacade> instance = [] {
        std::unique_ptr<AppFacade> facade(new AppFacade());
        facade->InitFramework();
        return facade;
    }();
    return *instance;
}

void AppFacade::InitFramework() {
    Facade::InitFramework();
    RegisterCommand(NotiConst::START_UP, CommandOf<StartUpCommand>());
    RegisterCommand(NotiConst::SHUT_DOWN, CommandOf<ShutdownCommand>());
}

void AppFacade::StartUp() {
    SendMessageCommand(NotiConst::START_UP);
}

void AppFacade::Shutdown() {
    SendMessageCommand(NotiConst::SHUT_DOWN);
}

}  // namespace hollin::core
