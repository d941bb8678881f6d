/*
 * Keeps the sorting layers in one process-local vector whose order is the drawing order. A layer's
 * rank is its index there, while its id is a separate number given out by Add, so callers must not
 * use one for the other.
 */
#include "engine/scene/sorting_layers.h"
#include "engine/base/process_local.h"

#include <stdexcept>

namespace hollin::engine {

namespace {
struct Layer {
    std::string name;
    int id;
};
std::vector<Layer>& L() {
    static ProcessLocal<std::vector<Layer>> layers{
        ProcessState::Stage::Engine, [] {
            return std::vector<Layer>{{"Default", SortingLayers::kDefaultId}};
        }};
    return *layers;
}
}  // namespace

int SortingLayers::Add(std::string name) {
    if (name.empty()) throw std::invalid_argument("a sorting layer needs a name");
    // Tested before the limit, so adding a known name still works when the list is full.
    if (int id = NameToId(name); id >= 0) return id;
    if (L().size() >= kMaxLayers)
        throw std::length_error("at most " + std::to_string(kMaxLayers) + " sorting layers");
    // The new id is one above the highest in use: after "Default" (0) comes 1.
    int id = 0;
    for (const auto& l : L()) id = std::max(id, l.id);
    L().push_back({std::move(name), id + 1});
    return id + 1;
}

int SortingLayers::NameToId(std::string_view name) {
    for (const auto& l : L())
        if (l.name == name) return l.id;
    return -1;
}

std::string SortingLayers::IdToName(int id) {
    for (const auto& l : L())
        if (l.id == id) return l.name;
    return {};
}

int SortingLayers::ValueOfId(int id) {
    for (size_t i = 0; i < L().size(); ++i)
        if (L()[i].id == id) return static_cast<int>(i);
    // This recursion ends at once, since the list starts with the default id and nothing here
    // removes layers.
    return ValueOfId(kDefaultId);
}

int SortingLayers::ValueOfName(std::string_view name) {
    const int id = NameToId(name);
    return ValueOfId(id < 0 ? kDefaultId : id);
}

std::vector<std::string> SortingLayers::Names() {
    std::vector<std::string> out;
    for (const auto& l : L()) out.push_back(l.name);
    return out;
}

}  // namespace hollin::engine
