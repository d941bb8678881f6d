#pragma once
// Back to a fresh process as far as the engine and the application core go.

#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/boot_services.h"
#include "core/facade.h"
#include "core/lua_const.h"
#include "core/main.h"
#include "core/manager_catalog.h"
#include "core/noti_const.h"
#include "support/engine_reset.h"

namespace hollin::testing {

inline void ResetCoreState() {
    ResetEngineState();
    core::Facade::ResetRegistry();
    core::ManagerCatalog::Clear();
    core::BootServices::Reset();
    core::Main::ResetStatics();
    core::AppConst::Reset();
    core::LuaConst::Reset();
    // The facade and its controller live for the whole process; drop what start-up added.
    core::AppFacade::Instance().RemoveCommand(core::NotiConst::DISPATCH_MESSAGE);
}

}  // namespace hollin::testing
