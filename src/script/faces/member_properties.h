#pragma once
// Getters and setters of script properties made from plain data members: `Get(&Canvas::renderMode)`
// reads the member, `Set(&Canvas::renderMode)` writes it as given, and `Field` declares a property with
// both. Include only in script-face files.

#include <string_view>
#include <utility>

namespace hollin::script {

template <class T, class V>
auto Get(V T::*member) {
    return [member](const T& o) { return o.*member; };
}
template <class T, class V>
auto Set(V T::*member) {
    return [member](T& o, V v) { o.*member = std::move(v); };
}

/// A read-write property over a data member: `Field(camera, "depth", &Camera::depth)`.
template <class T, class V, class B>
void Field(B& builder, std::string_view name, V T::*member) {
    builder.Property(name, Get(member), Set(member));
}

}  // namespace hollin::script
