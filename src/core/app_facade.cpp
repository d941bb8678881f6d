#include "core/app_facade.h"

#include <memory>

#include "core/noti_const.h"
#include "core/shutdown_command.h"
#include "core/startup_command.h"

namespace hollin::core {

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
