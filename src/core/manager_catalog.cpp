/*
 * Stores manager factories and command types by name, plus one optional environment check, for
 * start-up to fetch. The methods share a single Catalog reached through C(), so what one call
 * registers the next one finds. Replacing a manager entry keeps its place in the order, while
 * removing and adding it again moves it to the end.
 */
#include "core/manager_catalog.h"
#include "engine/base/process_local.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace hollin::core {

namespace {
struct Catalog {
    // A vector searched linearly rather than a map, because ManagerNames must return registration
    // order.
    std::vector<std::pair<std::string, ManagerCatalog::AddFn>> managers;
    std::map<std::string, CommandType> commands;
    std::function<bool()> environment_check;
};

Catalog& C() {
    static engine::ProcessLocal<Catalog> catalog{engine::ProcessState::Stage::Core};
    return *catalog;
}

auto FindEntry(const std::string& name) {
    auto& m = C().managers;
    return std::find_if(m.begin(), m.end(), [&](const auto& e) { return e.first == name; });
}
}  // namespace

void ManagerCatalog::SetManager(const std::string& name, AddFn add) {
    // Refused here because an empty std::function would otherwise throw only when called, far from
    // the faulty registration.
    if (!add) throw std::invalid_argument("ManagerCatalog: empty factory for \"" + name + "\"");
    if (auto it = FindEntry(name); it != C().managers.end())
        it->second = std::move(add);
    else
        C().managers.emplace_back(name, std::move(add));
}

void ManagerCatalog::RemoveManagerEntry(const std::string& name) {
    if (auto it = FindEntry(name); it != C().managers.end()) C().managers.erase(it);
}

const ManagerCatalog::AddFn* ManagerCatalog::FindManager(const std::string& name) {
    auto it = FindEntry(name);
    // The pointer refers into the vector, so a later SetManager or RemoveManagerEntry can
    // invalidate it; copy the factory to keep it.
    return it == C().managers.end() ? nullptr : &it->second;
}

std::vector<std::string> ManagerCatalog::ManagerNames() {
    std::vector<std::string> names;
    for (const auto& [name, add] : C().managers) names.push_back(name);
    return names;
}

void ManagerCatalog::RegisterCommand(const std::string& notification, CommandType command_type) {
    if (!command_type)
        throw std::invalid_argument("ManagerCatalog: empty command type for \"" + notification + "\"");
    C().commands.insert_or_assign(notification, std::move(command_type));
}

void ManagerCatalog::RemoveCommandEntry(const std::string& notification) {
    C().commands.erase(notification);
}

std::optional<CommandType> ManagerCatalog::FindCommand(const std::string& notification) {
    auto it = C().commands.find(notification);
    if (it == C().commands.end()) return std::nullopt;
    // Returned as a copy, so the caller may move from it without emptying the catalog's entry.
    return it->second;
}

void ManagerCatalog::SetEnvironmentCheck(std::function<bool()> check) {
    C().environment_check = std::move(check);
}

bool ManagerCatalog::CheckEnvironment() {
    return !C().environment_check || C().environment_check();
}

}  // namespace hollin::core
