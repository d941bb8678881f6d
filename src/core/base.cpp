/*
 * Gives components lazy access to the facade and its managers, and forwards message registration
 * to the shared controller. Managers are looked up by name through Cached, which refills a cache
 * that tests false.
 */
#include "core/base.h"

#include "core/app_facade.h"
#include "core/controller.h"
#include "core/manager.h"

namespace hollin::core {

void ThrowManagerCast(const std::string& name, const Manager& actual, const std::type_info& requested) {
    throw InvalidCastError(name, typeid(actual), requested);
}

Base::~Base() = default;

AppFacade& Base::facade() {
    if (!facade_) facade_ = &AppFacade::Instance();
    return *facade_;
}

engine::Ref<Manager> Base::Cached(engine::Ref<Manager>& cache, const char* name) {
    // An unregistered manager leaves the cache empty, so a later call looks again and finds one
    // registered meanwhile.
    if (!cache) cache = facade().GetManager(name);
    return cache;
}

engine::Ref<Manager> Base::LuaMgr() {
    return Cached(lua_mgr_, ManagerName::Lua);
}
engine::Ref<Manager> Base::ResMgr() {
    return Cached(res_mgr_, ManagerName::Resource);
}
engine::Ref<Manager> Base::NetMgr() {
    return Cached(net_mgr_, ManagerName::Network);
}
engine::Ref<Manager> Base::SoundMgr() {
    return Cached(sound_mgr_, ManagerName::Sound);
}

void Base::RegisterMessage(IView& view, const std::vector<std::string>& messages) {
    // Without this return, the controller would add an entry for a view that listens to nothing.
    if (messages.empty()) return;
    Controller::Instance().RegisterViewCommand(view, messages);
}

void Base::RemoveMessage(IView& view, const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    Controller::Instance().RemoveViewCommand(view, messages);
}

}  // namespace hollin::core
