#pragma once
// The start-up command: registers the network dispatch command and attaches the managers.

#include <array>

#include "core/controller_command.h"
#include "core/manager_name.h"

namespace hollin::core {

class StartUpCommand : public ControllerCommand {
  public:
    /// The managers start-up attaches, in this order; each one's creation hook can use those before it.
    static constexpr std::array<const char*, 7> kAddOrder = {
        ManagerName::Lua,      ManagerName::Panel, ManagerName::Sound, ManagerName::Network,
        ManagerName::Resource, ManagerName::Game,  ManagerName::Push};
    /// The names shut-down removes, in this order (the last two are never registered by this host).
    static constexpr std::array<const char*, 9> kRemoveOrder = {
        ManagerName::Lua,     ManagerName::Panel,         ManagerName::Sound,
        ManagerName::Network, ManagerName::Resource,      ManagerName::Game,
        ManagerName::Push,    ManagerName::Advertisement, ManagerName::FacebookSdk};

    /// When the environment check passes: registers "DispatchMessage" with the catalog's command
    /// (replacing an earlier registration; with no catalog entry nothing is registered and a
    /// development line says so), then AddManager().
    void Execute(IMessage& message) override;

    /// Attaches the seven managers through the application facade, in kAddOrder. Every name must
    /// have a catalog entry: otherwise std::runtime_error naming the missing ones, before anything
    /// is attached.
    void AddManager();
    /// BeginRemoveManager for the nine names of kRemoveOrder, in order.
    void RemoveManager();
};

}  // namespace hollin::core
