#include "script/runtime/binding_catalog.h"
#include "engine/base/process_state.h"

#include <map>

namespace hollin::script {

namespace {
std::map<std::string, BindingCatalog::RegisterFn, std::less<>>& Entries() {
    static std::map<std::string, BindingCatalog::RegisterFn, std::less<>> entries;
    return entries;
}
}  // namespace

void BindingCatalog::Set(std::string slot, RegisterFn fn) {
    Entries()[std::move(slot)] = std::move(fn);
}

void BindingCatalog::Remove(std::string_view slot) {
    if (auto it = Entries().find(slot); it != Entries().end()) Entries().erase(it);
}

const BindingCatalog::RegisterFn* BindingCatalog::Find(std::string_view slot) {
    auto it = Entries().find(slot);
    return it == Entries().end() || !it->second ? nullptr : &it->second;
}

namespace {
const engine::ProcessState::Registration kReset{engine::ProcessState::Stage::Host,
                                                [] { BindingCatalog::Clear(); }};
}  // namespace

void BindingCatalog::Clear() {
    Entries().clear();
}

}  // namespace hollin::script
