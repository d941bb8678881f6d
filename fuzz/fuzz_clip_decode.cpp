// Clips come from bundles and built-in resources: any bytes must decode within the bounds or be
// refused with AssetFormatError, and every sample a reader gives is a finite number.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/audio/clip_decoder.h"
#include "engine/bundles/asset_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hollin::engine;
    Ref<AudioClip> clip;
    try {
        clip = RefCast<AudioClip>(DecodeAudioClip("fuzz.ogg", AssetBytes(data, data + size)));
    } catch (const AssetFormatError&) {
        return 0;
    }
    ClipReader reader(clip);
    if (!reader.ok()) return 0;
    // A few reads from the start, the middle and backwards, as a looping mix does.
    const std::uint64_t frames = reader.frames();
    for (std::uint64_t f : {std::uint64_t{0}, frames / 2, frames ? frames - 1 : 0, std::uint64_t{1}})
        for (int c = 0; c < reader.channels(); ++c)
            if (!std::isfinite(reader.Sample(f, c))) std::abort();
    return 0;
}
