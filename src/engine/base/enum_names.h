#pragma once
// Names of enumeration values, written once in a table that the engine, the templates and the script
// faces all read:
//
//   inline constexpr EnumName<RuntimePlatform> kRuntimePlatformNames[] = {
//       {"Android", RuntimePlatform::Android}, {"IPhonePlayer", RuntimePlatform::IPhonePlayer}, ...};
//
// A value may have more than one name (later names are aliases); the first is its own.

#include <optional>
#include <span>
#include <string_view>

namespace hollin::engine {

template <class E>
struct EnumName {
    const char* name;
    E value;
};

/// The first name of `value`, or null when the table has none.
template <class E>
constexpr const char* NameOf(std::span<const EnumName<E>> names, E value) {
    for (const EnumName<E>& n : names)
        if (n.value == value) return n.name;
    return nullptr;
}

/// The value called `name` exactly, or nothing.
template <class E>
constexpr std::optional<E> ValueNamed(std::span<const EnumName<E>> names, std::string_view name) {
    for (const EnumName<E>& n : names)
        if (name == n.name) return n.value;
    return std::nullopt;
}

}  // namespace hollin::engine
