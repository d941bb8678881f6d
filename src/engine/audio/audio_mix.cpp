#include "engine/audio/audio_mix.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/audio/wav_pcm.h"
#include "engine/base/process_local.h"
#include "engine/bundles/asset_formats.h"

namespace hollin::engine {

namespace {

struct MixState {
    bool recording = false;
    std::vector<AudioMix::Segment> segments;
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

/// The first output frame at or after game time `t`.
std::uint64_t FrameAt(double t, int rate) {
    return t <= 0 ? 0 : static_cast<std::uint64_t>(std::ceil(t * rate));
}

/// Adds one segment's sound over output frames [first, last) into `block`, which starts at `first`.
void MixSegment(const AudioMix::Segment& s, const PcmReader& pcm, double end, int rate, std::uint64_t first,
                std::uint64_t last, std::vector<float>& block) {
    if (pcm.frames() == 0) return;
    const auto clip_frames = static_cast<double>(pcm.frames());
    const std::uint64_t from = std::max(first, FrameAt(s.start, rate));
    const std::uint64_t to = std::min(last, FrameAt(end, rate));
    for (std::uint64_t f = from; f < to; ++f) {
        const double t = static_cast<double>(f) / rate;
        double x = (s.offset + (t - s.start) * s.rate) * pcm.frequency();
        if (s.loop) {
            x = std::fmod(x, clip_frames);
            if (x < 0) x += clip_frames;
        } else if (x >= clip_frames) {
            break;
        }
        const auto i0 = static_cast<std::uint64_t>(x);
        const auto frac = static_cast<float>(x - static_cast<double>(i0));
        std::uint64_t i1 = i0 + 1;
        if (i1 >= pcm.frames()) i1 = s.loop ? 0 : i0;
        float* out = &block[(f - first) * kChannels];
        for (int c = 0; c < kChannels; ++c) {
            const int ch = pcm.channels() == 1 ? 0 : c;
            const float a = pcm.Sample(i0, ch), b = pcm.Sample(i1, ch);
            out[c] += s.gain * (a + (b - a) * frac);
        }
    }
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
    m.segments.push_back({clip, start, start, offset, rate, gain, loop, true});
    return static_cast<int>(m.segments.size() - 1);
}

void AudioMix::Close(int id, double end) {
    auto& segments = M().segments;
    if (id < 0 || static_cast<std::size_t>(id) >= segments.size()) return;
    Segment& s = segments[static_cast<std::size_t>(id)];
    if (!s.open) return;
    s.end = std::max(end, s.start);
    s.open = false;
}

const std::vector<AudioMix::Segment>& AudioMix::Segments() {
    return M().segments;
}

AudioMix::Result AudioMix::Write(const std::filesystem::path& path, double until, int sample_rate) {
    if (sample_rate < kMinSampleRate || sample_rate > kMaxSampleRate)
        throw std::invalid_argument(fmt::format("the sample rate must be {} to {} Hz, not {}", kMinSampleRate,
                                                kMaxSampleRate, sample_rate));
    if (!(until > 0)) until = 0;
    const double wanted = std::ceil(until * sample_rate);
    if (wanted > static_cast<double>(kMaxFrames))
        throw std::invalid_argument(
            fmt::format("the run lasted {:.1f} s of game time; a WAV file at {} Hz holds at most {:.1f} s",
                        until, sample_rate, static_cast<double>(kMaxFrames) / sample_rate));
    Result result;
    result.frames = static_cast<std::uint64_t>(wanted);

    // One reader per clip; a clip that cannot be read is named once.
    const auto& segments = M().segments;
    std::map<const AudioClip*, std::unique_ptr<PcmReader>> readers;
    for (const Segment& s : segments) {
        auto& reader = readers[s.clip.raw()];
        if (reader) continue;
        reader = std::make_unique<PcmReader>(*s.clip.raw());
        if (!reader->ok())
            result.warnings.push_back(fmt::format("the clip '{}' is silent in the mix: {}",
                                                  s.clip.raw()->Name(), reader->reason()));
    }
    std::vector<std::size_t> order(segments.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return segments[a].start < segments[b].start; });
    const auto end_of = [&](const Segment& s) { return s.open ? std::max(until, s.start) : s.end; };

    std::filesystem::path temp = path;
    temp += ".part";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const auto fail = [&](const char* what) {
        const std::error_code ec(errno ? errno : EIO, std::generic_category());
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::filesystem::filesystem_error(what, path, ec);
    };
    if (!out) fail("cannot write the audio mix");
    const std::vector<std::uint8_t> header = Pcm16WavHeader(result.frames, kChannels, sample_rate);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));

    std::vector<float> block(kBlockFrames * kChannels);
    std::vector<char> bytes(kBlockFrames * kBytesPerFrame);
    std::vector<std::size_t> active;
    std::size_t next = 0;
    for (std::uint64_t first = 0; first < result.frames; first += kBlockFrames) {
        const std::uint64_t last = std::min(result.frames, first + kBlockFrames);
        const double t0 = static_cast<double>(first) / sample_rate;
        const double t1 = static_cast<double>(last) / sample_rate;
        while (next < order.size() && segments[order[next]].start < t1) active.push_back(order[next++]);
        std::erase_if(active, [&](std::size_t i) { return end_of(segments[i]) <= t0; });
        std::fill(block.begin(), block.end(), 0.0f);
        for (std::size_t i : active) {
            const Segment& s = segments[i];
            const PcmReader& pcm = *readers[s.clip.raw()];
            if (!pcm.ok()) continue;
            MixSegment(s, pcm, end_of(s), sample_rate, first, last, block);
        }
        const std::uint64_t n = (last - first) * kChannels;
        for (std::uint64_t k = 0; k < n; ++k) {
            const float v = std::clamp(block[k], -1.0f, 1.0f) * 32768.0f;
            const auto q = static_cast<std::int16_t>(std::clamp(std::lround(v), -32768l, 32767l));
            bytes[2 * k] = static_cast<char>(q & 0xFF);
            bytes[2 * k + 1] = static_cast<char>((q >> 8) & 0xFF);
        }
        out.write(bytes.data(), static_cast<std::streamsize>(n * 2));
        if (!out) fail("cannot write the audio mix");
    }
    out.flush();
    out.close();
    if (!out) fail("cannot write the audio mix");
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::filesystem::filesystem_error("cannot write the audio mix", path, ec);
    }
    return result;
}

}  // namespace hollin::engine
