/*
 * Keeps a list of timed segments and turns it into stereo samples or a 16-bit WAV file. Open and
 * Close maintain the list; a MixCursor walks it forward in output frames, adding each overlapping
 * segment to a float buffer, and MixFile drives one cursor block by block into a temporary file.
 * Segments, decoders and cursor positions sit in one shared state, so what one cursor may release
 * depends on where the others stand. Recording must be on before Open keeps anything, and the file
 * gets its final name only through Finish.
 */
#include "engine/audio/audio_mix.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/audio/clip_decoder.h"
#include "engine/base/process_local.h"
#include "engine/bundles/asset_formats.h"

namespace hollin::engine {

namespace {

struct MixState {
    bool recording = false;
    // Stays sorted by id, since ids only grow and new segments go at the back; Close relies on
    // this for its binary search.
    std::vector<AudioMix::Segment> segments;
    int next_segment = 0;
    /// One decoder per clip that a kept segment plays; a clip that cannot be decoded is named once.
    struct Decoder {
        std::unique_ptr<ClipReader> reader;
        bool told = false;
    };
    std::map<const AudioClip*, Decoder> decoders;
    /// Each live cursor's place, in game time.
    std::map<int, double> cursors;
    int next_cursor = 0;
};

MixState& M() {
    static ProcessLocal<MixState> state{ProcessState::Stage::Engine};
    return *state;
}

constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * 2;
// A RIFF file's sizes are 32-bit: the data chunk and the 36 header bytes after the size field must fit.
constexpr std::uint64_t kMaxFrames = (0xFFFFFFFFull - (kWavHeaderBytes - 8)) / kBytesPerFrame;
constexpr std::uint64_t kBlockFrames = 16384;

void CheckRate(int sample_rate) {
    if (sample_rate < AudioMix::kMinSampleRate || sample_rate > AudioMix::kMaxSampleRate)
        throw std::invalid_argument(fmt::format("the sample rate must be {} to {} Hz, not {}",
                                                AudioMix::kMinSampleRate, AudioMix::kMaxSampleRate,
                                                sample_rate));
}

/// The first output frame at or after game time `t`.
std::uint64_t FrameAt(double t, int rate) {
    // Rounding up gives a half-open split: at 8000 Hz a segment ending at 0.50001 s and one
    // starting there both use frame 4001, so the first stops before it and no frame is doubled or
    // lost.
    return t <= 0 ? 0 : static_cast<std::uint64_t>(std::ceil(t * rate));
}

/// Adds one segment's sound over output frames [first, last) into `block`, which starts at `first`.
void MixSegment(const AudioMix::Segment& s, ClipReader& pcm, double end, int rate, std::uint64_t first,
                std::uint64_t last, float* block) {
    if (pcm.frames() == 0) return;
    const auto clip_frames = static_cast<double>(pcm.frames());
    const std::uint64_t from = std::max(first, FrameAt(s.start, rate));
    const std::uint64_t to = std::min(last, FrameAt(end, rate));
    for (std::uint64_t f = from; f < to; ++f) {
        const double t = static_cast<double>(f) / rate;
        // Position in clip frames: a segment started at 2 s with offset 1 and rate 2, in a 22050
        // Hz clip, is at (1 + 0.5 * 2) * 22050 = 44100 when t is 2.5.
        double x = (s.offset + (t - s.start) * s.rate) * pcm.frequency();
        if (s.loop) {
            x = std::fmod(x, clip_frames);
            if (x < 0) x += clip_frames;
        } else if (x >= clip_frames) {
            // At a rate of zero or more, x does not come back below the end, so the remaining
            // frames need no look.
            break;
        }
        const auto i0 = static_cast<std::uint64_t>(x);
        const auto frac = static_cast<float>(x - static_cast<double>(i0));
        std::uint64_t i1 = i0 + 1;
        // The last clip frame has no right neighbour: a loop blends into frame 0, a single play
        // holds the last sample.
        if (i1 >= pcm.frames()) i1 = s.loop ? 0 : i0;
        float* out = &block[(f - first) * kChannels];
        for (int c = 0; c < kChannels; ++c) {
            const int ch = pcm.channels() == 1 ? 0 : c;
            const float a = pcm.Sample(i0, ch), b = pcm.Sample(i1, ch);
            // Adds rather than assigns, so overlapping segments sum; a = 0.2, b = 0.6 and frac =
            // 0.25 give 0.3 before gain.
            out[c] += s.gain * (a + (b - a) * frac);
        }
    }
}

/// Drops the closed segments every cursor has passed, and the decoders no kept segment needs.
void DropPassed() {
    MixState& m = M();
    // With no cursor there is no position to measure against, so everything is kept.
    if (m.cursors.empty()) return;
    double passed = m.cursors.begin()->second;
    for (const auto& [id, at] : m.cursors) passed = std::min(passed, at);
    // The slowest cursor decides: with cursors at 2.0 and 1.5 a closed segment ending at 1.5 goes
    // and one ending at 1.6 stays. erase_if keeps the order Close needs.
    std::erase_if(m.segments, [passed](const AudioMix::Segment& s) { return !s.open && s.end <= passed; });
    std::set<const AudioClip*> used;
    for (const AudioMix::Segment& s : m.segments) used.insert(s.clip.raw());
    std::erase_if(m.decoders, [&used](const auto& entry) { return !used.contains(entry.first); });
}

}  // namespace

void AudioMix::StartRecording() {
    M().recording = true;
}

bool AudioMix::recording() {
    return M().recording;
}

int AudioMix::Open(const Ref<AudioClip>& clip, double start, double offset, double rate, float gain,
                   bool loop) {
    auto& m = M();
    if (!m.recording || !clip || !(gain > 0)) return -1;
    const int id = m.next_segment++;
    m.segments.push_back({id, clip, start, start, offset, rate, gain, loop, true});
    return id;
}

void AudioMix::Close(int id, double end) {
    auto& segments = M().segments;
    if (id < 0) return;
    const auto it = std::lower_bound(segments.begin(), segments.end(), id,
                                     [](const Segment& s, int wanted) { return s.id < wanted; });
    if (it == segments.end() || it->id != id || !it->open) return;
    // An end before the start becomes an empty segment: start 2.0 and end 1.9 give 2.0 to 2.0,
    // which mixes nothing.
    it->end = std::max(end, it->start);
    it->open = false;
}

const std::vector<AudioMix::Segment>& AudioMix::Segments() {
    return M().segments;
}

AudioMix::Result AudioMix::Write(const std::filesystem::path& path, double until, int sample_rate) {
    MixFile file(path, sample_rate);
    return file.Finish(until);
}

// ---- MixCursor ----

MixCursor::MixCursor(int sample_rate, double from) : rate_(sample_rate), frame_(0), id_(0) {
    // Must throw before the cursor is registered: the destructor does not run for a failed
    // constructor, and a stale entry would hold back DropPassed from then on.
    CheckRate(sample_rate);
    frame_ = FrameAt(from, sample_rate);
    MixState& m = M();
    id_ = m.next_cursor++;
    m.cursors[id_] = static_cast<double>(frame_) / rate_;
}

MixCursor::~MixCursor() {
    M().cursors.erase(id_);
}

std::uint64_t MixCursor::MixUntil(double until, std::vector<float>& out, std::vector<std::string>& warnings) {
    return MixFrames(FrameAt(until, rate_), out, warnings);
}

std::uint64_t MixCursor::MixFrames(std::uint64_t last, std::vector<float>& out,
                                   std::vector<std::string>& warnings) {
    if (last <= frame_) return 0;
    MixState& m = M();
    const std::uint64_t first = frame_;
    const std::size_t base = out.size();
    // Zero-filled because MixSegment adds; samples already in out are left as they are.
    out.resize(base + (last - first) * kChannels, 0.0f);
    const double t0 = static_cast<double>(first) / rate_, t1 = static_cast<double>(last) / rate_;
    for (const AudioMix::Segment& s : m.segments) {
        // An open segment has no end yet and counts as sounding to the end of this span.
        const double end = s.open ? std::max(t1, s.start) : s.end;
        if (s.start >= t1 || end <= t0) continue;
        auto& decoder = m.decoders[s.clip.raw()];
        if (!decoder.reader) decoder.reader = std::make_unique<ClipReader>(s.clip);
        if (!decoder.reader->ok()) {
            if (!decoder.told)
                warnings.push_back(fmt::format("the clip '{}' is silent in the mix: {}", s.clip.raw()->Name(),
                                               decoder.reader->reason()));
            decoder.told = true;
            continue;
        }
        MixSegment(s, *decoder.reader, end, rate_, first, last, out.data() + base);
    }
    frame_ = last;
    // Stored before DropPassed, which reads this map to find the slowest cursor.
    m.cursors[id_] = t1;
    DropPassed();
    return last - first;
}

// ---- MixFile ----

namespace {
[[noreturn]] void FailWriting(const std::filesystem::path& path, const std::filesystem::path& temp) {
    // errno is read first, as removing the temporary file may change it; EIO stands in when it is
    // zero.
    const std::error_code ec(errno ? errno : EIO, std::generic_category());
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw std::filesystem::filesystem_error("cannot write the audio mix", path, ec);
}
}  // namespace

// The cursor is built before the file is opened, so a bad rate leaves no file behind.
MixFile::MixFile(std::filesystem::path path, int sample_rate, double from)
    : path_(std::move(path)), cursor_(sample_rate, from) {
    temp_ = path_;
    temp_ += ".part";
    out_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!out_) FailWriting(path_, temp_);
    // The sizes are written when the file is finished.
    const std::vector<std::uint8_t> header = Pcm16WavHeader(0, kChannels, sample_rate);
    out_.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    if (!out_) FailWriting(path_, temp_);
}

MixFile::~MixFile() {
    if (finished_) return;
    out_.close();
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
}

void MixFile::Advance(double until) {
    const int rate = cursor_.sampleRate();
    const std::uint64_t target = FrameAt(std::max(until, 0.0), rate);
    if (target > kMaxFrames)
        throw std::invalid_argument(
            fmt::format("the run lasted {:.1f} s of game time; a WAV file at {} Hz holds at most {:.1f} s",
                        until, rate, static_cast<double>(kMaxFrames) / rate));
    while (cursor_.frame() < target) {
        // Going from frame 0 to 40000 takes blocks ending at 16384, 32768 and 40000.
        const std::uint64_t last = std::min(target, cursor_.frame() + kBlockFrames);
        block_.clear();
        const std::uint64_t n = cursor_.MixFrames(last, block_, result_.warnings) * kChannels;
        bytes_.resize(n * 2);
        for (std::uint64_t k = 0; k < n; ++k) {
            const float v = std::clamp(block_[k], -1.0f, 1.0f) * 32768.0f;
            // Full scale is lopsided: 1.0 scales to 32768 and is held at 32767, while -1.0 gives
            // exactly -32768.
            const auto q = static_cast<std::int16_t>(std::clamp(std::lround(v), -32768l, 32767l));
            bytes_[2 * k] = static_cast<char>(q & 0xFF);
            bytes_[2 * k + 1] = static_cast<char>((q >> 8) & 0xFF);
        }
        out_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
        if (!out_) FailWriting(path_, temp_);
        result_.frames += n / kChannels;
    }
}

AudioMix::Result MixFile::Finish(double until) {
    Advance(until);
    const std::vector<std::uint8_t> header = Pcm16WavHeader(result_.frames, kChannels, cursor_.sampleRate());
    out_.seekp(0);
    out_.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    out_.flush();
    out_.close();
    // One check covers the seek, write, flush and close, since a failed stream state sticks.
    if (!out_) FailWriting(path_, temp_);
    std::error_code ec;
    std::filesystem::rename(temp_, path_, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
        throw std::filesystem::filesystem_error("cannot write the audio mix", path_, ec);
    }
    // Set only after the rename, so that on an earlier throw the destructor still removes the
    // temporary file.
    finished_ = true;
    return result_;
}

}  // namespace hollin::engine
