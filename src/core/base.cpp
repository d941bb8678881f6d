/*
 * Gives components lazy access to the facade and to four managers, and passes view registrations
 * on to the process-wide controller. The manager accessors share one lookup, which asks the facade
 * only when the cached reference tests false.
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
    if (!m_Facade) m_Facade = &AppFacade::Instance();
    return *m_Facade;
}

engine::Ref<Manager> Base::Cached(engine::Ref<Manager>& cache, const char* name) {
    // A failed lookup leaves the cache empty, so the next call asks again and finds a manager
    // registered later.
    if (!cache) cache = facade().GetManager(name);
    return cache;
}

engine::Ref<Manager> Base::LuaMgr() {
    return Cached(m_LuaMgr, ManagerName::Lua);
}
engine::Ref<Manager> Base::ResMgr() {
    return Cached(m_ResMgr, ManagerName::Resource);
}
engine::Ref<Manager> Base::NetMgr() {
    return Cached(m_NetMgr, ManagerName::Network);
}
engine::Ref<Manager> Base::SoundMgr() {
    return Cached(m_SoundMgr, ManagerName::Sound);
}

void Base::RegisterMessage(IView& view, const std::vector<std::string>& messages) {
    // Without this return the controller would record a new view with no names, fixing its place
    // in the notification order.
    if (messages.empty()) return;
    Controller::Instance().RegisterViewCommand(view, messages);
}

void Base::RemoveMessage(IView& view, const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    Controller::Instance().RemoveViewCommand(view, messages);
}

}  // namespace hollin::core
