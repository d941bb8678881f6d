/*
 * Runs start-up as a command: the environment check, then the network command, then the managers,
 * built by factories from the catalog. A failed check ends start-up with nothing registered or
 * attached. RemoveManager is the counterpart that begins the removals.
 */
#include "core/startup_command.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "core/app_facade.h"
#include "core/manager_catalog.h"
#include "core/noti_const.h"
#include "engine/base/log.h"

namespace hollin::core {

void StartUpCommand::Execute(IMessage& /*message*/) {
    if (!ManagerCatalog::CheckEnvironment()) return;
    if (auto socket_command = ManagerCatalog::FindCommand(NotiConst::DISPATCH_MESSAGE)) {
        AppFacade::Instance().RegisterCommand(NotiConst::DISPATCH_MESSAGE, std::move(*socket_command));
    } else {
        engine::Log::Info(std::string("start-up: no command for \"") + NotiConst::DISPATCH_MESSAGE +
                          "\" is in the manager catalog; network events will not reach the scripts");
    }
    AddManager();
}

void StartUpCommand::AddManager() {
    // Holds copies, since a factory that changed the catalog while running could invalidate
    // pointers into it.
    std::vector<ManagerCatalog::AddFn> steps;
    std::string missing;
    for (const char* name : kAddOrder) {
        if (const auto* add = ManagerCatalog::FindManager(name))
            steps.push_back(*add);
        else
            missing += std::string(missing.empty() ? "" : ", ") + "\"" + name + "\"";
    }
    // The loop gathers every gap first, so one error can read "LuaManager", "GameManager" instead
    // of stopping at the first.
    if (!missing.empty())
        throw std::runtime_error("start-up: the manager catalog has no entry for " + missing);
    auto& facade = AppFacade::Instance();
    // Any gap has thrown above, so steps matches kAddOrder entry for entry and one index serves
    // both.
    for (size_t i = 0; i < kAddOrder.size(); ++i) steps[i](facade, kAddOrder[i]);
}

void StartUpCommand::RemoveManager() {
    auto& facade = AppFacade::Instance();
    for (const char* name : kRemoveOrder) facade.BeginRemoveManager(name);
}

}  // namespace hollin::core
