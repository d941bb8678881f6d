#pragma once
// An enumeration for scripts: a static class of named constants.
//
//   binding::Enumeration<engine::WrapMode>(registry, "WrapMode", {{"Once", WrapMode::Once}, ...});
//   binding::Enumeration<engine::RuntimePlatform>(registry, "RuntimePlatform",
//   engine::kRuntimePlatformNames);
//
// The second form takes the names from a table that the engine reads too (engine/base/enum_names.h).

#include <initializer_list>
#include <span>
#include <utility>

#include "binding/class_registry.h"
#include "binding/value.h"
#include "engine/base/enum_names.h"

namespace hollin::binding {

template <class E>
void Enumeration(ClassRegistry& r, const char* name,
                 std::initializer_list<std::pair<const char*, E>> values) {
    auto c = r.StaticClass(name);
    c.template EnumerationOf<E>();
    for (const auto& [n, v] : values) c.Constant(n, Value(v));
}

template <class E>
void Enumeration(ClassRegistry& r, const char* name, std::span<const engine::EnumName<E>> values) {
    auto c = r.StaticClass(name);
    for (const auto& [n, v] : values) c.Constant(n, Value(v));
}

}  // namespace hollin::binding
