#pragma once
// Named layers and layer masks. A scene object sits on one of 32 layers (0..31); a mask has bit n set
// for layer n. Three layers are named from the start: "Default" (0), "UI" (5) and "3D" (8), the layer
// whose objects 3D picking hits. Other layers have no name until a game names them. Main thread only.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace hollin::engine {

class LayerMask {
  public:
    static constexpr int kLayerCount = 32;
    /// Every layer.
    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;

    /// The layer with this name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The name of the layer, or "" when it has none or is out of range.
    static std::string LayerToName(int layer);
    /// The mask of the named layers; names no layer has add nothing.
    static std::uint32_t GetMask(std::span<const std::string> names);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    /// The bit of one layer; 0 for a layer out of range.
    static std::uint32_t MaskOf(int layer);
    /// Names (or with "" unnames) a layer. Throws std::out_of_range outside 0..31.
    static void SetLayerName(int layer, std::string name);
};

}  // namespace hollin::engine
