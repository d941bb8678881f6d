#pragma once
// An enumeration for scripts: a static class of named constants.
//
//   binding::Enumeration<engine::WrapMode>(registry, "WrapMode", {{"Once", WrapMode::Once}, ...});

#include <initializer_list>
#include <utility>

#include "binding/class_registry.h"
#include "binding/value.h"

namespace hollin::binding {

template <class E>
void Enumeration(ClassRegistry& r, const char* name,
                 std::initializer_list<std::pair<const char*, E>> values) {
    auto c = r.StaticClass(name);
    c.template EnumerationOf<E>();
    for (const auto& [n, v] : values) c.Constant(n, Value(v));
}

}  // namespace hollin::binding
