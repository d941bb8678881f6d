#pragma once
// Reading the sample frames of a WAV clip: 8-bit (unsigned) and 16-bit (signed, little-endian)
// integer PCM with one or two channels, as floats in -1..1. Pure reads over the clip's stored bytes;
// the header is read with ReadWavInfo, so every offset is inside the bytes present.

#include <cstdint>
#include <span>
#include <string>

#include "engine/base/asset.h"

namespace hollin::engine {

class PcmReader {
  public:
    /// Reads the clip's header. When the clip cannot be read as above, ok() is false and reason()
    /// says why; every sample then reads as 0.
    explicit PcmReader(const AudioClip& clip);

    bool ok() const { return ok_; }
    const std::string& reason() const { return reason_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    std::uint64_t frames() const { return frames_; }

    /// Channel `channel` of frame `frame` (0 past the end or for a channel the clip lacks).
    float Sample(std::uint64_t frame, int channel) const {
        if (frame >= frames_ || channel >= channels_) return 0;
        const std::uint8_t* p = data_.data() + frame * block_align_ + channel * bytes_per_sample_;
        if (bytes_per_sample_ == 1) return (static_cast<int>(p[0]) - 128) / 128.0f;
        return static_cast<std::int16_t>(p[0] | p[1] << 8) / 32768.0f;
    }

  private:
    bool ok_ = false;
    std::string reason_;
    int channels_ = 0;
    int frequency_ = 0;
    int bytes_per_sample_ = 0;
    std::uint64_t block_align_ = 0;
    std::uint64_t frames_ = 0;
    std::span<const std::uint8_t> data_;
};

}  // namespace hollin::engine
