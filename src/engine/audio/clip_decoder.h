#pragma once
// Decoding audio clips through libsndfile: Ogg Vorbis, MP3, FLAC and WAV (any sample encoding it
// reads), from the clip's stored bytes.
//
// The bytes come from outside, so they are bounded before anything is decoded: the encoded size,
// the channel count, the sample rate and the length (in sample frames, as the file's header states
// it) are checked against ClipLimits when the clip is made, and a reader never returns more frames
// than that length. A short clip is decoded whole once; a long one (music) is streamed: the reader
// keeps a window of decoded frames around where the mix reads and decodes the next stretch when the
// mix moves past it, so memory stays bounded whatever the clip's length.
//
// Readers are used on the main thread; each holds its own decoder state.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/asset.h"

namespace hollin::engine {

struct ClipLimits {
    static constexpr std::size_t kMaxEncodedBytes = std::size_t{256} << 20;
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxFrequency = 384000;
    /// Two hours at 48 kHz.
    static constexpr std::uint64_t kMaxFrames = std::uint64_t{48000} * 60 * 60 * 2;
    /// Clips of more samples (frames x channels) than this stream instead of decoding whole (about
    /// 22 s of 48 kHz stereo: effects decode whole, music streams).
    static constexpr std::uint64_t kMaxWholeSamples = std::uint64_t{1} << 21;
    /// Frames a streaming reader decodes at a time.
    static constexpr std::uint64_t kStreamWindowFrames = 16384;
};

struct ClipInfo {
    int channels = 0;
    int frequency = 0;
    std::uint64_t frames = 0;
};

/// The figures of an encoded clip. Throws AssetFormatError (bundles/asset_formats.h) naming why for
/// bytes that libsndfile cannot open or that pass the limits.
ClipInfo ReadClipInfo(std::span<const std::uint8_t> encoded);

/// Makes an AudioClip of encoded bytes (a decoder for bundles and built-in resources). Throws as
/// ReadClipInfo.
Ref<Asset> DecodeAudioClip(const std::string& name, AssetBytes bytes);

/// Registers DecodeAudioClip for ".ogg", ".mp3" and ".flac" (".wav" keeps its own header reader, whose
/// clips the readers below decode the same way).
void RegisterClipDecoders();

/// The sample frames of one clip, as floats in -1..1.
class ClipReader {
  public:
    /// Opens the clip's bytes, which the clip keeps (the reader holds the clip). When they cannot be
    /// read, ok() is false, reason() says why and every sample reads 0.
    explicit ClipReader(Ref<AudioClip> clip);
    ~ClipReader();
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;

    bool ok() const { return ok_; }
    const std::string& reason() const { return reason_; }
    int channels() const { return info_.channels; }
    int frequency() const { return info_.frequency; }
    std::uint64_t frames() const { return info_.frames; }
    /// Whether the clip streams (see above) rather than being decoded whole.
    bool streaming() const { return streaming_; }

    /// Channel `channel` of frame `frame` (0 past the end or for a channel the clip lacks).
    float Sample(std::uint64_t frame, int channel) {
        if (frame >= info_.frames || channel >= info_.channels) return 0;
        if (frame < window_first_ || frame >= window_first_ + window_frames_) Fill(frame);
        if (frame < window_first_ || frame >= window_first_ + window_frames_) return 0;
        return window_[(frame - window_first_) * static_cast<std::uint64_t>(info_.channels) +
                       static_cast<std::uint64_t>(channel)];
    }

  private:
    struct Source;
    /// Decodes the window that holds `frame` (streaming clips).
    void Fill(std::uint64_t frame);

    Ref<AudioClip> clip_;
    std::unique_ptr<Source> source_;
    ClipInfo info_;
    bool ok_ = false;
    bool streaming_ = false;
    std::string reason_;
    std::vector<float> window_;
    std::uint64_t window_first_ = 0, window_frames_ = 0;
};

}  // namespace hollin::engine
