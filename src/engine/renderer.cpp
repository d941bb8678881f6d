/*
 * Keeps each renderer's sorting layer and order within what the sorting tables know, and describes
 * the renderer and audio source types to the component registry. The layer is stored by name, and
 * IDs are translated to and from it on demand. Registration binds the same two sorting fields for
 * every renderer type through one helper.
 */
#include "engine/renderer.h"

#include <algorithm>

#include "engine/audio_source.h"
#include "engine/component_types.h"
#include "engine/sorting_layers.h"

namespace hollin::engine {

void Renderer::SetSortingLayerName(std::string name) {
    // The lookup finishes before `name` is moved, so the move cannot empty the string being
    // tested.
    sortingLayerName_ = SortingLayers::NameToId(name) < 0 ? "Default" : std::move(name);
}

int Renderer::sortingLayerID() const {
    // Looked up on every call, so the ID follows the current layer table; a stored name that is no
    // longer found gives the default ID.
    const int id = SortingLayers::NameToId(sortingLayerName_);
    return id < 0 ? SortingLayers::kDefaultId : id;
}

void Renderer::SetSortingLayerID(int id) {
    const std::string name = SortingLayers::IdToName(id);
    sortingLayerName_ = name.empty() ? "Default" : name;
}

void Renderer::SetSortingOrder(int order) {
    sortingOrder_ = std::clamp(order, kMinOrder, kMaxOrder);
}

namespace {
// Takes the sorting fields as member pointers because they are private to Renderer and this helper
// is no friend of it. `more` adds a type's own fields before Register is called.
template <class T>
void DefineRenderer(std::string name, std::string Renderer::*layer, int Renderer::*order,
                    void (*more)(DefineComponent<T>&) = nullptr) {
    DefineComponent<T> d(std::move(name));
    d.template Field<std::string>("sortingLayerName", layer).template Field<int>("sortingOrder", order);
    if (more) more(d);
    d.Register();
}
}  // namespace

void RegisterRendererTypes() {
    // Only a friend can name these private members, so the pointers are formed here and handed on.
    const auto layer = &Renderer::sortingLayerName_;
    const auto order = &Renderer::sortingOrder_;
    DefineRenderer<SpriteRenderer>("SpriteRenderer", layer, order, [](DefineComponent<SpriteRenderer>& d) {
        d.Field("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color);
    });
    DefineRenderer<MeshRenderer>("MeshRenderer", layer, order);
    DefineRenderer<ParticleSystemRenderer>("ParticleSystemRenderer", layer, order);
    DefineComponent<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("reverbZoneMix", &AudioSource::reverbZoneMix)
        .Field("priority", &AudioSource::priority)
        .Register();
}

}  // namespace hollin::engine
