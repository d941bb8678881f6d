#include "script/runtime/lua_helper.h"

#include "core/app_facade.h"
#include "core/manager_name.h"
#include "engine/base/log.h"
#include "engine/base/utf8.h"

namespace hollin::script {

namespace {

engine::Ref<core::Manager> Registered(const char* name) {
    return core::AppFacade::Instance().GetManager(name);
}

}  // namespace

engine::Ref<core::Manager> LuaHelper::GetPanelManager() {
    return Registered(core::ManagerName::Panel);
}
engine::Ref<core::Manager> LuaHelper::GetResManager() {
    return Registered(core::ManagerName::Resource);
}
engine::Ref<core::Manager> LuaHelper::GetNetManager() {
    return Registered(core::ManagerName::Network);
}
engine::Ref<core::Manager> LuaHelper::GetSoundManager() {
    return Registered(core::ManagerName::Sound);
}
engine::Ref<core::Manager> LuaHelper::GetGameManager() {
    return Registered(core::ManagerName::Game);
}
engine::Ref<core::Manager> LuaHelper::GetPushManager() {
    return Registered(core::ManagerName::Push);
}

void LuaHelper::OnCallLuaFunc(const binding::Bytes& data, const binding::FunctionRef& func) {
    if (func) func.Invoke(data);
    engine::Log::Warning("OnCallLuaFunc length:>>" + std::to_string(data.size()));
}

void LuaHelper::OnJsonCallFunc(const std::string& data, const binding::FunctionRef& func) {
    engine::Log::Warning("OnJsonCallback data:>>" + data + " lenght:>>" +
                         std::to_string(engine::utf8::CodePointCount(data)));
    if (func) func.Invoke(data);
}

}  // namespace hollin::script
