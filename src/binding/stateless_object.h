#pragma once
// A class whose members are all static that scripts may still construct: `New` gives an object with no
// state and no members of its own (a static member is reached through the class, as for any class).
//
//   binding::StatelessClass<struct UtilTag>(registry, "Util").Static("md5", ...);

#include <string_view>

#include "binding/class_registry.h"
#include "engine/base/object.h"

namespace hollin::binding {

/// What `New` gives; one C++ type per class (the tag), so each has its own class in scripts.
template <class Tag>
class StatelessObject final : public engine::Object {};

/// Registers (or reopens) the class `name` with the constructor `New()`.
template <class Tag>
ClassBuilder<StatelessObject<Tag>> StatelessClass(ClassRegistry& registry, std::string_view name) {
    auto builder = registry.Class<StatelessObject<Tag>>(name);
    builder.Constructor([] { return engine::MakeRef<StatelessObject<Tag>>(); });
    return builder;
}

}  // namespace hollin::binding
