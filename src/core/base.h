#pragma once
// The component base of every manager and view: cached access to the application facade and to
// the four most-used managers.
//
// Core cannot name the subsystems' manager classes (they link core), so the caches hold
// Ref<Manager> and the typed forms cast on the way out: `LuaMgr<script::LuaManager>()`. A cache
// that is empty or refers to a destroyed manager is refilled from the registry on the next call.
// Main thread only.

#include <string>
#include <typeinfo>
#include <vector>

#include "core/interfaces.h"
#include "core/manager_errors.h"
#include "core/manager_name.h"
#include "engine/base/object.h"
#include "engine/scene/component.h"

namespace hollin::core {

class AppFacade;
class Manager;

/// Throws InvalidCastError for the manager registered as `name`, which is not a `requested`.
[[noreturn]] void ThrowManagerCast(const std::string& name, const Manager& actual,
                                   const std::type_info& requested);

/// `manager` as a T: empty when `manager` is empty, InvalidCastError when it is not a T. A destroyed
/// manager keeps its type, so the result may be a reference that tests false.
template <class T>
engine::Ref<T> ManagerAs(const engine::Ref<Manager>& manager, const std::string& name) {
    if (!manager.raw()) return {};
    engine::Ref<T> typed = engine::RefCast<T>(manager);
    if (!typed.raw()) ThrowManagerCast(name, *manager.raw(), typeid(T));
    return typed;
}

class Base : public engine::Component {
  public:
    ~Base() override;

    /// The application facade (made on first use).
    AppFacade& facade();

    /// The managers registered as "LuaManager", "ResourceManager", "NetworkManager" and
    /// "SoundManager"; empty while not registered.
    engine::Ref<Manager> LuaMgr();
    engine::Ref<Manager> ResMgr();
    engine::Ref<Manager> NetMgr();
    engine::Ref<Manager> SoundMgr();

    /// The same as a T; empty while not registered, InvalidCastError when it is not a T.
    template <class T>
    engine::Ref<T> LuaMgr() {
        return ManagerAs<T>(LuaMgr(), ManagerName::Lua);
    }
    template <class T>
    engine::Ref<T> ResMgr() {
        return ManagerAs<T>(ResMgr(), ManagerName::Resource);
    }
    template <class T>
    engine::Ref<T> NetMgr() {
        return ManagerAs<T>(NetMgr(), ManagerName::Network);
    }
    template <class T>
    engine::Ref<T> SoundMgr() {
        return ManagerAs<T>(SoundMgr(), ManagerName::Sound);
    }

  protected:
    /// Makes `view` listen for `messages` (nothing for an empty list).
    void RegisterMessage(IView& view, const std::vector<std::string>& messages);
    /// Removes one occurrence of each of `messages` from `view`'s names (nothing for an empty list).
    void RemoveMessage(IView& view, const std::vector<std::string>& messages);

  private:
    engine::Ref<Manager> Cached(engine::Ref<Manager>& cache, const char* name);

    AppFacade* facade_ = nullptr;  // the process-wide facade; never owned
    engine::Ref<Manager> lua_mgr_;
    engine::Ref<Manager> res_mgr_;
    engine::Ref<Manager> net_mgr_;
    engine::Ref<Manager> sound_mgr_;
};

}  // namespace hollin::core
