#include "script/runtime/binding_catalog.h"
#include "engine/base/process_local.h"

#include <map>

namespace hollin::script {

namespace {
using Catalog = std::map<std::string, BindingCatalog::RegisterFn, std::less<>>;
Catalog& Entries() {
    static engine::ProcessLocal<Catalog> entries{engine::ProcessState::Stage::Host};
    return *entries;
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

}  // namespace hollin::script
