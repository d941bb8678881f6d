#include "core/controller.h"

#include <algorithm>
#include <stdexcept>

namespace hollin::core {

Controller& Controller::Instance() {
    // Function-local statics are initialised exactly once, even under concurrent first use. It lives
    // for the process, as the facade that owns it does: the facade's reset takes out the command a
    // run added (app_facade.cpp); views stay known, by references that are empty once they are gone.
    static Controller instance;
    return instance;
}

Controller::Controller() {
    Controller::InitializeController();
}

void Controller::InitializeController() {
    std::lock_guard lock(sync_root_);
    command_map_.clear();
    command_version_.fetch_add(1, std::memory_order_acq_rel);
    view_cmd_map_.clear();
    view_index_.clear();
}

void Controller::RegisterCommand(const std::string& message_name, CommandType command_type) {
    if (!command_type)
        throw std::invalid_argument("RegisterCommand: empty command type for \"" + message_name + "\"");
    std::lock_guard lock(sync_root_);
    command_map_.insert_or_assign(message_name, std::move(command_type));
    command_version_.fetch_add(1, std::memory_order_acq_rel);
}

bool Controller::HasCommand(const std::string& message_name) const {
    std::lock_guard lock(sync_root_);
    return command_map_.count(message_name) > 0;
}

void Controller::RemoveCommand(const std::string& message_name) {
    std::lock_guard lock(sync_root_);
    if (command_map_.erase(message_name) > 0) command_version_.fetch_add(1, std::memory_order_acq_rel);
}

CommandType Controller::FindCommand(const std::string& message_name) const {
    std::lock_guard lock(sync_root_);
    const auto it = command_map_.find(message_name);
    return it == command_map_.end() ? CommandType() : it->second;
}

void Controller::RegisterViewCommand(IView& view, const std::vector<std::string>& command_names) {
    std::lock_guard lock(sync_root_);
    auto it = view_index_.find(&view);
    if (it == view_index_.end()) {
        view_index_.emplace(&view, view_cmd_map_.size());
        view_cmd_map_.push_back(
            {&view, engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(&view)), command_names});
        return;
    }
    auto& names = view_cmd_map_[it->second].names;
    for (const auto& name : command_names)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void Controller::RemoveViewCommand(IView& view, const std::vector<std::string>& command_names) {
    std::lock_guard lock(sync_root_);
    auto it = view_index_.find(&view);
    if (it == view_index_.end()) return;
    auto& names = view_cmd_map_[it->second].names;
    for (const auto& name : command_names)
        if (auto pos = std::find(names.begin(), names.end(), name); pos != names.end()) names.erase(pos);
}

void Controller::ExecuteCommand(IMessage& message) {
    CommandType command;
    struct Listener {
        IView* view;
        engine::Ref<engine::Object> keep_alive;
    };
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(sync_root_);
        if (auto it = command_map_.find(message.Name()); it != command_map_.end()) {
            command = it->second;
        } else {
            for (const auto& entry : view_cmd_map_)
                if (std::find(entry.names.begin(), entry.names.end(), message.Name()) != entry.names.end())
                    listeners.push_back({entry.view, entry.keep_alive});
        }
    }
    if (command) {
        command.Run(message);
        return;
    }
    for (const auto& l : listeners) {
        // A view component the engine has destroyed counts as absent (an earlier view may have
        // destroyed it during this very dispatch).
        if (l.keep_alive.raw() && l.keep_alive->IsDestroyed()) continue;
        l.view->OnMessage(message);
    }
}

}  // namespace hollin::core
