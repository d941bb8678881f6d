/*
 * Keeps a renderer's sorting layer as a name and derives the id on request, so both setters end in
 * the same field.
 */
#include "engine/spatial/renderer.h"

#include <algorithm>

#include "engine/scene/sorting_layers.h"

namespace hollin::engine {

void Renderer::SetSortingLayerName(std::string name) {
    // The lookup runs before the move, so the name is still whole when it is tested.
    sortingLayerName_ = SortingLayers::NameToId(name) < 0 ? "Default" : std::move(name);
}

int Renderer::sortingLayerID() const {
    const int id = SortingLayers::NameToId(sortingLayerName_);
    // A stored name that no longer resolves reads as the default layer.
    return id < 0 ? SortingLayers::kDefaultId : id;
}

void Renderer::SetSortingLayerID(int id) {
    const std::string name = SortingLayers::IdToName(id);
    sortingLayerName_ = name.empty() ? "Default" : name;
}

void Renderer::SetSortingOrder(int order) {
    sortingOrder_ = std::clamp(order, kMinOrder, kMaxOrder);
}

}  // namespace hollin::engine
