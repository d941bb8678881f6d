#pragma once
// WAV files for audio tests: writing small PCM clips, and reading back the 16-bit stereo mixes the
// engine writes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace hollin::testing {

/// A RIFF/WAVE file of integer PCM: `samples` holds every channel of frame 0, then frame 1, ...; 8-bit
/// samples are written as stored (unsigned), 16-bit ones as signed values. `format` is the format tag.
inline std::vector<std::uint8_t> WavBytes(int channels, int rate, int bits, const std::vector<int>& samples,
                                          int format = 1) {
    std::vector<std::uint8_t> b;
    const auto put = [&b](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto tag = [&b](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const int bytes = bits / 8;
    const auto data = static_cast<std::uint32_t>(samples.size() * bytes);
    b.reserve(44 + data);
    tag("RIFF");
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(static_cast<std::uint32_t>(format), 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * channels * bytes), 4);
    put(static_cast<std::uint32_t>(channels * bytes), 2);
    put(static_cast<std::uint32_t>(bits), 2);
    tag("data");
    put(data, 4);
    for (int s : samples) put(static_cast<std::uint32_t>(s), bytes);
    return b;
}

/// `frames` frames of one channel, all at `value`.
inline std::vector<int> Constant(int frames, int value) {
    return std::vector<int>(static_cast<size_t>(frames), value);
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// A 16-bit stereo PCM mix as written by the engine: its rate and its frames (left, right).
struct StereoMix {
    int rate = 0;
    std::vector<std::int16_t> left, right;

    /// The left and right samples at game time `t`.
    std::int16_t LeftAt(double t) const { return left.at(static_cast<size_t>(t * rate)); }
    std::int16_t RightAt(double t) const { return right.at(static_cast<size_t>(t * rate)); }
};

inline StereoMix ReadStereoMix(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto le = [&b](size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(b.at(at + i)) << (8 * i);
        return v;
    };
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || le(22, 2) != 2 ||
        le(34, 2) != 16 || std::string(b.begin() + 36, b.begin() + 40) != "data")
        throw std::runtime_error("not a 16-bit stereo WAV mix: " + path.string());
    StereoMix mix;
    mix.rate = static_cast<int>(le(24, 4));
    const std::uint32_t data = le(40, 4);
    if (44 + static_cast<size_t>(data) != b.size())
        throw std::runtime_error("the data size does not match the file");
    for (size_t at = 44; at + 4 <= b.size(); at += 4) {
        mix.left.push_back(static_cast<std::int16_t>(le(at, 2)));
        mix.right.push_back(static_cast<std::int16_t>(le(at + 2, 2)));
    }
    return mix;
}

}  // namespace hollin::testing
