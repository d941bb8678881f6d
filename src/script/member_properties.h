#pragma once
// Getters and setters of script properties made from plain data members: `Get(&Canvas::renderMode)`
// reads the member, `Set(&Canvas::renderMode)` writes it as given. Include only in script-face files.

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

}  // namespace hollin::script
