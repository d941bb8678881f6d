#include "engine/scene/component_types.h"

#include <map>

namespace hollin::engine {

namespace {
// Not per-run state: the types this program knows describe its code, the same in every run; a
// registration is idempotent, so a test may register again after a reset.
std::map<std::string, ComponentType, std::less<>>& Types() {
    static std::map<std::string, ComponentType, std::less<>> types;
    return types;
}
std::map<std::type_index, std::string>& NamesByType() {
    static std::map<std::type_index, std::string> names;
    return names;
}

}  // namespace

void ComponentTypes::Register(ComponentType type) {
    std::string name = type.name;
    NamesByType()[type.cpp_type] = name;
    Types().insert_or_assign(std::move(name), std::move(type));
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentTypes::Names() {
    std::vector<std::string> names;
    for (const auto& [name, type] : Types()) names.push_back(name);
    return names;
}

}  // namespace hollin::engine

namespace hollin::engine {
std::string ComponentTypes::NameOf(const Component& c) {
    auto it = NamesByType().find(typeid(c));
    return it == NamesByType().end() ? std::string() : it->second;
}
}  // namespace hollin::engine
