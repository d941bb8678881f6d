#pragma once
// Audio clips made by game code rather than loaded: the samples are asked of a reader function in
// chunks, the way a synthesiser or a voice decoder hands them over, and stored as 16-bit integer PCM
// (a WAV clip like any loaded one, so sources play it and the mix hears it).
//
// Samples are interleaved by channel, -1..1; louder values are clipped and NaN is silence. The reader
// is told where it starts (a set-position function) once, then asked for the whole clip in order,
// chunk after chunk; headless there is no playback thread, so a streamed clip is read whole as well.
// Main thread only.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/base/asset.h"

namespace hollin::engine {

struct GeneratedClipLimits {
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxFrequency = 384000;
    /// The stored samples, so that a script asking for hours of audio is refused, not obeyed.
    static constexpr std::uint64_t kMaxDataBytes = 256ull << 20;
    /// Sample frames a reader call is asked for at most.
    static constexpr int kChunkFrames = 4096;
};

/// Thrown for a clip shape outside the limits.
class GeneratedClipError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

/// Fills `samples` (a chunk, frames x channels values) with the next samples.
using PcmReadFunction = std::function<void(std::span<float> samples)>;
/// Told the sample frame the reader starts from.
using PcmSetPositionFunction = std::function<void(int frame)>;

/// A clip of `frames` sample frames; silence where there is no reader. Throws GeneratedClipError for
/// frames < 1, channels outside 1..kMaxChannels, a frequency outside 1..kMaxFrequency or more than
/// kMaxDataBytes of samples; what the reader throws passes through.
Ref<AudioClip> CreateAudioClip(std::string name, std::int64_t frames, int channels, int frequency,
                               const PcmReadFunction& read = {},
                               const PcmSetPositionFunction& set_position = {});

}  // namespace hollin::engine
