#pragma once
// Sorting layers: named, ordered bands that canvases and renderers draw in. A thing on a later layer
// draws above everything on earlier layers whatever its sorting order; within a layer, higher orders
// draw above lower ones. "Default" (id 0) is the first layer and always exists. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace hollin::engine {

class SortingLayers {
  public:
    static constexpr int kDefaultId = 0;
    /// At most this many layers (names beyond it are refused).
    static constexpr size_t kMaxLayers = 32;

    /// Appends a layer above the existing ones and returns its id; an existing name returns its id.
    /// Throws std::length_error past kMaxLayers, std::invalid_argument for an empty name.
    static int Add(std::string name);
    /// The id of a named layer, or -1 when there is none.
    static int NameToId(std::string_view name);
    /// The name of a layer id, or "" when there is none.
    static std::string IdToName(int id);
    /// The drawing rank of a layer: 0 for the first layer; an unknown name or id ranks as "Default".
    static int ValueOfName(std::string_view name);
    static int ValueOfId(int id);
    /// The layer names, bottom first.
    static std::vector<std::string> Names();
};

}  // namespace hollin::engine
