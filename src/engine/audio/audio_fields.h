/*
 * Gives code that works over component fields a compile-time tuple pairing each listed AudioSource
 * member with the string it goes by.
 */
#pragma once
// The audio source's field list (see scene/field_list.h), for the type registry and the script face.

#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/scene/field_list.h"

namespace hollin::engine {

template <>
struct ComponentFields<AudioSource> {
    using C = AudioSource;
    // The pointers to members hold no object, so one constexpr tuple serves all sources. A member
    // without an entry here is absent from the list.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("clip", &C::clip),
                          DeclareField("volume", &C::volume),
                          DeclareField("pitch", &C::pitch),
                          DeclareField("loop", &C::loop),
                          DeclareField("playOnAwake", &C::playOnAwake),
                          DeclareField("mute", &C::mute),
                          DeclareField("spatialBlend", &C::spatialBlend),
                          DeclareField("reverbZoneMix", &C::reverbZoneMix),
                          DeclareField("priority", &C::priority)};
    }
};

}  // namespace hollin::engine
