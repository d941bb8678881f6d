#include "core/app_facade.h"

#include <memory>

#include "core/noti_const.h"
#include "core/shutdown_command.h"
#include "core/startup_command.h"
#include "engine/base/process_local.h"

namespace hollin::core {

AppFacade& AppFacade::Instance() {
    // The facade and its controller live for the whole process (a reboot keeps them); a reset takes
    // out the command start-up added, so a fresh process has only what the framework registers itself.
    static engine::ProcessLocal<std::unique_ptr<AppFacade>> instance{
        engine::ProcessState::Stage::Core,
        [] {
            std::unique_ptr<AppFacade> facade(new AppFacade());
            facade->InitFramework();
            return facade;
        },
        [](std::unique_ptr<AppFacade>& facade) { facade->RemoveCommand(NotiConst::DISPATCH_MESSAGE); }};
    return **instance;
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
