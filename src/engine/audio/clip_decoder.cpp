/*
 * Turns encoded sound held in memory into float samples through libsndfile. Open is the common
 * gate: it bounds the encoded size, checks Vorbis headers, opens a decoder over a MemoryFile and
 * checks the stated figures. DecodeAudioClip uses it only for those figures and stores the bytes
 * still encoded. A ClipReader opens them again, then either decodes everything in its constructor
 * and drops the decoder, or keeps it so that Sample can have Fill decode one window at a time.
 */
#include "engine/audio/clip_decoder.h"

#include <sndfile.h>

#include "engine/audio/sndfile_library.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/audio/vorbis_headers.h"
#include "engine/bundles/asset_decoders.h"
#include "engine/bundles/asset_formats.h"

namespace hollin::engine {

namespace {

/// libsndfile's virtual I/O over bytes in memory.
struct MemoryFile {
    // A view, not a copy: whoever fills it must keep the bytes alive for as long as the decoder is
    // open.
    std::span<const std::uint8_t> bytes;
    sf_count_t at = 0;

    static sf_count_t Length(void* self) {
        return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes.size());
    }
    // A target outside 0..size returns -1 and leaves `at` unchanged; size itself is allowed and
    // means end of file.
    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        auto& f = *static_cast<MemoryFile*>(self);
        const auto size = static_cast<sf_count_t>(f.bytes.size());
        sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f.at + offset : size + offset;
        if (to < 0 || to > size) return -1;
        f.at = to;
        return f.at;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* self) {
        auto& f = *static_cast<MemoryFile*>(self);
        const auto size = static_cast<sf_count_t>(f.bytes.size());
        // Cuts the request to what is left: at byte 8 of 10, a request for 4 copies 2, and the
        // next one returns 0.
        const sf_count_t n = std::clamp<sf_count_t>(size - f.at, 0, std::max<sf_count_t>(count, 0));
        if (n > 0) std::memcpy(out, f.bytes.data() + f.at, static_cast<std::size_t>(n));
        f.at += n;
        return n;
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* self) { return static_cast<MemoryFile*>(self)->at; }

    static SF_VIRTUAL_IO* Io() {
        // Never written (the library takes it by a non-const pointer): a table of functions, no per-run
        // state.
        static SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
        return &io;
    }
};

struct SndfileCloser {
    void operator()(SNDFILE* f) const { Sndfile().sf_close(f); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

/// Opens bytes for reading and checks their figures against the limits; throws AssetFormatError.
SndfilePtr Open(MemoryFile& file, ClipInfo& info) {
    if (file.bytes.size() > ClipLimits::kMaxEncodedBytes)
        throw AssetFormatError(fmt::format("the clip is larger than {} bytes", ClipLimits::kMaxEncodedBytes));
    CheckVorbisHeaders(file.bytes);
    SF_INFO sf{};
    // libsndfile keeps the address of `file` for its callbacks, so the MemoryFile must neither
    // move nor die before the handle closes. The figures checked below exist only after this open;
    // a throw there closes the handle through its deleter.
    SndfilePtr f(Sndfile().sf_open_virtual(MemoryFile::Io(), SFM_READ, &sf, &file));
    if (!f)
        throw AssetFormatError(std::string("not a clip that can be decoded: ") +
                               Sndfile().sf_strerror(nullptr));
    if (sf.channels < 1 || sf.channels > ClipLimits::kMaxChannels)
        throw AssetFormatError(
            fmt::format("{} channels (1 to {} are read)", sf.channels, ClipLimits::kMaxChannels));
    if (sf.samplerate < 1 || sf.samplerate > ClipLimits::kMaxFrequency)
        throw AssetFormatError(fmt::format("a sample rate of {} Hz (1 to {} are read)", sf.samplerate,
                                           ClipLimits::kMaxFrequency));
    if (sf.frames < 0 || static_cast<std::uint64_t>(sf.frames) > ClipLimits::kMaxFrames)
        throw AssetFormatError(
            fmt::format("{} sample frames (at most {} are read)", sf.frames, ClipLimits::kMaxFrames));
    info = {sf.channels, sf.samplerate, static_cast<std::uint64_t>(sf.frames)};
    return f;
}

}  // namespace

ClipInfo ReadClipInfo(std::span<const std::uint8_t> encoded) {
    MemoryFile file{encoded};
    ClipInfo info;
    // The returned handle is a temporary, so the decoder closes at the end of this statement,
    // while `file` still exists.
    Open(file, info);
    return info;
}

Ref<Asset> DecodeAudioClip(const std::string& name, AssetBytes bytes) {
    // The figures must be read before the next line moves the bytes away.
    const ClipInfo info = ReadClipInfo(bytes);
    return MakeRef<AudioClip>(name, std::move(bytes), info.channels, info.frequency, info.frames);
}

void RegisterClipDecoders() {
    for (const char* key : {".ogg", ".mp3", ".flac"}) AssetDecoders::Register(key, DecodeAudioClip);
}

// Members are destroyed in reverse order, so `handle` closes before the `file` it reads through
// goes away. Living on the heap keeps the address of `file` fixed.
struct ClipReader::Source {
    MemoryFile file;
    SndfilePtr handle;
    std::uint64_t position = 0;  // the frame the decoder reads next
};

ClipReader::ClipReader(Ref<AudioClip> clip) : clip_(std::move(clip)) {
    if (!clip_) {
        reason_ = "no clip";
        return;
    }
    source_ = std::make_unique<Source>();
    source_->file.bytes = clip_->data();
    try {
        source_->handle = Open(source_->file, info_);
    } catch (const AssetFormatError& e) {
        reason_ = e.what();
        // Zero frames and channels make Sample return 0 before it looks at the window.
        info_ = {};
        source_.reset();
        return;
    }
    ok_ = true;
    // The limit is 2097152 samples: a stereo clip of 1048576 frames is still decoded whole, one
    // frame more streams.
    streaming_ = info_.frames * static_cast<std::uint64_t>(info_.channels) > ClipLimits::kMaxWholeSamples;
    if (streaming_) return;
    // Decoded whole: one window holds every frame.
    window_.resize(info_.frames * static_cast<std::uint64_t>(info_.channels));
    const sf_count_t got = window_.empty() ? 0
                                           : Sndfile().sf_readf_float(source_->handle.get(), window_.data(),
                                                                      static_cast<sf_count_t>(info_.frames));
    window_frames_ = got > 0 ? static_cast<std::uint64_t>(got) : 0;
    // What the header promised but the data did not hold reads as silence.
    std::fill(window_.begin() + static_cast<std::ptrdiff_t>(window_frames_ * info_.channels), window_.end(),
              0.0f);
    // Counts the silent tail too, so every valid frame lies in the window and the decoder can be
    // released.
    window_frames_ = info_.frames;
    source_.reset();
}

// Defined here because destroying source_ needs the complete Source type, which the header only
// declares.
ClipReader::~ClipReader() = default;

// Windows start at multiples of kStreamWindowFrames: frame 40000 gives 40000 - 7232 = 32768.
// Sample passes only frames below info_.frames, so the subtraction for `count` cannot wrap.
void ClipReader::Fill(std::uint64_t frame) {
    if (!source_) return;
    const std::uint64_t first = frame - frame % ClipLimits::kStreamWindowFrames;
    // Reading forward, the decoder already stands at the next window and no seek is needed; a jump
    // or an earlier short read makes the two differ.
    if (first != source_->position) {
        if (Sndfile().sf_seek(source_->handle.get(), static_cast<sf_count_t>(first), SEEK_SET) < 0) {
            // An empty window makes Sample return 0 for this frame and try again on its next call.
            window_frames_ = 0;
            return;
        }
        source_->position = first;
    }
    const std::uint64_t count = std::min(ClipLimits::kStreamWindowFrames, info_.frames - first);
    window_.resize(count * static_cast<std::uint64_t>(info_.channels));
    const sf_count_t got =
        Sndfile().sf_readf_float(source_->handle.get(), window_.data(), static_cast<sf_count_t>(count));
    const std::uint64_t read = got > 0 ? static_cast<std::uint64_t>(got) : 0;
    source_->position = first + read;
    std::fill(window_.begin() + static_cast<std::ptrdiff_t>(read * info_.channels), window_.end(), 0.0f);
    window_first_ = first;
    // Claims the full count even after a short read, so the silent frames are not decoded again
    // for each sample.
    window_frames_ = count;
}

}  // namespace hollin::engine
