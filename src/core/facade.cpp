/*
 * Forwards command calls to the controller and keeps the managers by name in one process-wide
 * registry. InitFramework has to run before any command call, since controller_ starts out null.
 * Managers enter through either AddManager and leave through RemoveManager, which their shut-down
 * is expected to reach.
 */
#include "core/facade.h"

#include <map>

#include "core/controller.h"
#include "core/message.h"
#include "engine/base/process_local.h"

namespace hollin::core {

namespace {
struct Registry {
    std::map<std::string, engine::Ref<Manager>> managers;  // m_Managers
    engine::Ref<engine::SceneObject> root;                 // m_GameManager
};

// Built on first use, not during static initialization.
Registry& R() {
    static engine::ProcessLocal<Registry> registry{engine::ProcessState::Stage::Core};
    return *registry;
}
}  // namespace

void Facade::InitFramework() {
    if (!controller_) controller_ = &Controller::Instance();
}

void Facade::RegisterCommand(const std::string& command_name, CommandType command_type) {
    controller_->RegisterCommand(command_name, std::move(command_type));
}

void Facade::RemoveCommand(const std::string& command_name) {
    controller_->RemoveCommand(command_name);
}

bool Facade::HasCommand(const std::string& command_name) const {
    return controller_->HasCommand(command_name);
}

// Goes through the virtual RegisterCommand, so an override sees every name; each name gets its own
// copy of the command type.
void Facade::RegisterMultiCommand(const CommandType& command_type,
                                  const std::vector<std::string>& command_names) {
    for (const auto& name : command_names) RegisterCommand(name, command_type);
}

void Facade::RemoveMultiCommand(const std::vector<std::string>& command_names) {
    for (const auto& name : command_names) RemoveCommand(name);
}

// The message lives on the stack until dispatch returns, so a receiver that needs the body later
// must copy it or move it out.
void Facade::SendMessageCommand(const std::string& message, MessageBody body) {
    Message m(message, std::move(body));
    controller_->ExecuteCommand(m);
}

// A destroyed root tests false, so a stale cache leads to a new search; a failed search is
// repeated at the next call.
engine::Ref<engine::SceneObject> Facade::AppGameManager() {
    auto& r = R();
    if (!r.root) r.root = engine::SceneObject::Find(kRootObjectName);
    return r.root;
}

engine::Ref<engine::SceneObject> Facade::RequireRoot() {
    auto root = AppGameManager();
    if (!root)
        throw MissingRootObjectError(std::string("no scene object named \"") + kRootObjectName +
                                     "\" to attach managers to");
    return root;
}

// Null means the name is free; a non-null result may still hold a destroyed manager, which
// AddManager<T> treats as a duplicate.
const engine::Ref<Manager>* Facade::FindEntry(const std::string& type_name) {
    auto& m = R().managers;
    auto it = m.find(type_name);
    return it == m.end() ? nullptr : &it->second;
}

void Facade::InsertEntry(const std::string& type_name, engine::Ref<Manager> manager) {
    // The name was free before the manager's creation hook ran; a hook that took it meanwhile
    // makes this a duplicate.
    if (!R().managers.emplace(type_name, std::move(manager)).second) throw DuplicateManagerError(type_name);
}

// When the name is taken, emplace keeps the existing entry and reports nothing, unlike
// InsertEntry, which throws.
void Facade::AddManager(const std::string& type_name, engine::Ref<Manager> manager) {
    R().managers.emplace(type_name, std::move(manager));
}

engine::Ref<Manager> Facade::GetManager(const std::string& type_name) const {
    const auto* held = FindEntry(type_name);
    return held ? *held : engine::Ref<Manager>();
}

void Facade::BeginRemoveManager(const std::string& type_name) {
    // Hold the manager: its ShutDown removes the registry's reference.
    engine::Ref<Manager> manager = GetManager(type_name);
    // raw() tests for a held reference rather than a living component, so a destroyed manager
    // still gets its ShutDown and can leave the registry.
    if (manager.raw()) manager->ShutDown();
}

void Facade::RemoveManager(const std::string& type_name) {
    R().managers.erase(type_name);
}

bool Facade::AllManagerRemoved() const {
    return R().managers.empty();
}

std::vector<std::string> Facade::ManagerNames() const {
    std::vector<std::string> names;
    for (const auto& [name, m] : R().managers) names.push_back(name);
    return names;
}

// Drops the references without calling ShutDown on the managers.
void Facade::ResetRegistry() {
    R().managers.clear();
    R().root = {};
}

}  // namespace hollin::core
