// Sound clips come from bundles and built-in resources: any bytes must be measured or refused with
// AssetFormatError, and a clip whose header was accepted must give every sample it claims from the
// bytes present.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/wav_pcm.h"
#include "engine/base/asset.h"
#include "engine/bundles/asset_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hollin::engine;
    WavInfo info;
    try {
        info = ReadWavInfo(std::span<const std::uint8_t>(data, size));
    } catch (const AssetFormatError&) {
        return 0;
    }
    const AudioClip clip("fuzz", AssetBytes(data, data + size), info.channels, info.frequency, info.samples);
    const PcmReader pcm(clip);
    if (!pcm.ok()) return 0;
    float sum = 0;
    const std::uint64_t frames = std::min<std::uint64_t>(pcm.frames(), 1u << 16);
    for (std::uint64_t f = 0; f < frames; ++f)
        for (int c = 0; c < 3; ++c) sum += pcm.Sample(f, c);
    sum += pcm.Sample(pcm.frames() - 1, 0) + pcm.Sample(pcm.frames(), 0);
    volatile float sink = sum;  // keeps the reads
    (void)sink;
    return 0;
}
