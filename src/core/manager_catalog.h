#pragma once
// What start-up attaches and registers, supplied by the libraries that stand above core.
//
// Core cannot link the subsystems whose managers it attaches (they link core), so the player (and
// tests) fill this catalog before the first start-up:
//   ManagerCatalog::RegisterManager<script::LuaManager>(ManagerName::Lua);
//   ManagerCatalog::RegisterCommand(NotiConst::DISPATCH_MESSAGE, CommandOf<net::SocketCommand>());
//   ManagerCatalog::SetEnvironmentCheck([] { return Util::CheckEnvironment(); });
// StartUpCommand attaches the managers by name in its own fixed order; the catalog's order is only
// the order of registration. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/facade.h"
#include "core/interfaces.h"

namespace hollin::core {

class ManagerCatalog {
  public:
    /// Attaches the manager through the facade (Facade::AddManager<T>) under the given name.
    using AddFn = std::function<void(Facade& facade, const std::string& name)>;

    /// Adds or replaces the entry for `name` with AddManager<T>.
    template <class T>
    static void RegisterManager(const std::string& name) {
        static_assert(std::is_base_of_v<Manager, T>, "a manager must derive from Manager");
        SetManager(name, [](Facade& facade, const std::string& n) { facade.AddManager<T>(n); });
    }
    /// Adds or replaces the entry for `name`.
    static void SetManager(const std::string& name, AddFn add);
    static void RemoveManagerEntry(const std::string& name);
    /// The entry for `name`, or nullptr.
    static const AddFn* FindManager(const std::string& name);
    /// The names with an entry, in the order they were first registered.
    static std::vector<std::string> ManagerNames();

    /// Adds or replaces the command start-up registers for a notification name.
    static void RegisterCommand(const std::string& notification, CommandType command_type);
    static void RemoveCommandEntry(const std::string& notification);
    /// The command type for the name, or empty.
    static std::optional<CommandType> FindCommand(const std::string& notification);

    /// The environment check start-up runs first; passes when none is set.
    static void SetEnvironmentCheck(std::function<bool()> check);
    static bool CheckEnvironment();
};

}  // namespace hollin::core
