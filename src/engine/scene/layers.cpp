/*
 * Translates between layer names, layer numbers and bit masks over one shared table of 32 names,
 * where an empty string marks an unnamed layer. Lookups by name scan that table, and both GetMask
 * overloads chain NameToLayer into MaskOf.
 */
#include "engine/scene/layers.h"
#include "engine/base/process_local.h"

#include <array>
#include <stdexcept>

namespace hollin::engine {

namespace {
using Names = std::array<std::string, LayerMask::kLayerCount>;

Names BuiltInNames() {
    Names names;
    names[0] = "Default";
    names[5] = "UI";
    names[8] = "3D";
    return names;
}

Names& LayerNames() {
    static ProcessLocal<Names> names{ProcessState::Stage::Engine, &BuiltInNames};
    return *names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    const Names& names = LayerNames();
    // Names are not kept unique, so the lowest layer wins when two share one.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return LayerNames()[static_cast<size_t>(layer)];
}

std::uint32_t LayerMask::MaskOf(int layer) {
    return layer < 0 || layer >= kLayerCount ? 0u : 1u << layer;
}

std::uint32_t LayerMask::GetMask(std::span<const std::string> names) {
    std::uint32_t mask = 0;
    // An unknown name becomes -1, for which MaskOf gives 0. "UI" and "3D" give 32 | 256 = 288.
    for (const auto& n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (const auto n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace hollin::engine
