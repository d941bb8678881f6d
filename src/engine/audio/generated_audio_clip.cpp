/*
 * Builds a 16-bit PCM WAV in memory from floats supplied by a callback. CreateAudioClip checks the
 * shape, writes the header, then pulls interleaved samples chunk by chunk through ToPcm16 into the
 * bytes behind it. Without a reader neither callback runs and the samples stay zero.
 */
#include "engine/audio/generated_audio_clip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/bundles/asset_formats.h"

namespace hollin::engine {

namespace {
std::int16_t ToPcm16(float v) {
    // Clamping would let NaN through, and rounding it to an integer has no defined value.
    if (std::isnan(v)) return 0;
    const float clipped = std::clamp(v, -1.0f, 1.0f);
    // The scale is symmetric: 1 becomes 32767, -1 becomes -32767, and 0.5 rounds from 16383.5 to
    // 16384.
    return static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
}
}  // namespace

Ref<AudioClip> CreateAudioClip(std::string name, std::int64_t frames, int channels, int frequency,
                               const PcmReadFunction& read, const PcmSetPositionFunction& set_position) {
    using L = GeneratedClipLimits;
    if (frames < 1)
        throw GeneratedClipError(fmt::format("a clip needs at least one sample frame, not {}", frames));
    if (channels < 1 || channels > L::kMaxChannels)
        throw GeneratedClipError(
            fmt::format("a clip has 1 to {} channels, not {}", L::kMaxChannels, channels));
    if (frequency < 1 || frequency > L::kMaxFrequency)
        throw GeneratedClipError(
            fmt::format("a clip's frequency is 1 to {} Hz, not {}", L::kMaxFrequency, frequency));
    const auto total_frames = static_cast<std::uint64_t>(frames);
    const std::uint64_t data_bytes = total_frames * static_cast<std::uint64_t>(channels) * 2;
    // Frames are tested on their own because the product can wrap: 2^62 stereo frames would give
    // data_bytes = 0.
    if (total_frames > L::kMaxDataBytes || data_bytes > L::kMaxDataBytes)
        throw GeneratedClipError(
            fmt::format("a clip of {} frames of {} channels is over the {} MiB a made clip "
                        "may hold",
                        frames, channels, L::kMaxDataBytes >> 20));

    const Bytes header = Pcm16WavHeader(total_frames, channels, frequency);
    AssetBytes data(header.begin(), header.end());
    data.resize(kWavHeaderBytes + data_bytes, 0);  // silence: asset bytes are not zeroed unasked
    if (read) {
        if (set_position) set_position(0);
        std::vector<float> chunk;
        std::uint8_t* out = data.data() + kWavHeaderBytes;
        for (std::uint64_t done = 0; done < total_frames;) {
            const std::uint64_t n = std::min<std::uint64_t>(L::kChunkFrames, total_frames - done);
            // Cleared for each call, so values the reader leaves unwritten are silence, not the
            // previous chunk. A clip of 10000 frames is asked for as 4096, 4096 and 1808.
            chunk.assign(n * channels, 0.0f);
            read(chunk);
            for (float v : chunk) {
                // Stored low byte first, as WAV requires: -32767 is 0x8001 and is written as 01,
                // 80.
                const auto s = static_cast<std::uint16_t>(ToPcm16(v));
                *out++ = static_cast<std::uint8_t>(s & 0xFF);
                *out++ = static_cast<std::uint8_t>(s >> 8);
            }
            done += n;
        }
    }
    return MakeRef<AudioClip>(std::move(name), std::move(data), channels, frequency, total_frames);
}

}  // namespace hollin::engine
