/*
 * Reads parameters from one map where a name holds one value of one kind, so setting it as another
 * kind replaces the old value.
 */
#include "engine/spatial/animator.h"

namespace hollin::engine {

namespace {
template <class T, class Map>
T Read(const Map& params, const std::string& name) {
    const auto it = params.find(name);
    if (it == params.end()) return T{};
    // Kinds are not converted: after SetInteger with 3, GetFloat of that name gives 0.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : T{};
}
}  // namespace

bool Animator::GetBool(const std::string& name) const {
    return Read<bool>(params_, name);
}
float Animator::GetFloat(const std::string& name) const {
    return Read<float>(params_, name);
}
int Animator::GetInteger(const std::string& name) const {
    return Read<int>(params_, name);
}
bool Animator::IsTriggerSet(const std::string& name) const {
    return Read<Trigger>(params_, name).set;
}

}  // namespace hollin::engine
