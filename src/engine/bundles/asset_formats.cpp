/*
 * Reads the headers of WAV and PNG files straight from their bytes, and builds the header of a
 * 16-bit PCM WAV file. Both readers check the signature first, then pull fixed-offset fields
 * through small endian helpers: little-endian for WAV, big-endian for PNG. The helpers do no
 * bounds checks, so each reader proves the length before it calls them. Input that fails a check
 * ends in AssetFormatError, and no state is kept between calls.
 */
#include "engine/bundles/asset_formats.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace hollin::engine {

namespace {

std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | static_cast<std::uint32_t>(b[at + 3]);
}
constexpr int kWavExtensible = 0xFFFE;

// The array type takes a four-character literal plus its NUL; the NUL is not compared. The caller
// ensures that at + 4 lies within b.
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

WavInfo ReadWavInfo(std::span<const std::uint8_t> b) {
    if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE"))
        throw AssetFormatError("not a RIFF/WAVE file");
    std::optional<WavInfo> fmt;
    std::uint32_t block_align = 0;
    std::optional<std::uint64_t> data_bytes;
    std::size_t data_offset = 0;
    // Chunks follow the 12-byte RIFF header; each is padded to an even length.
    std::size_t at = 12;
    // Needing 8 bytes for the tag and size also keeps b.size() - body from going below zero. The
    // walk ends at the first data chunk, so a format chunk after it is not seen.
    while (at + 8 <= b.size() && !data_bytes) {
        const std::uint32_t size = Le32(b, at + 4);
        const std::size_t body = at + 8;
        const std::size_t present = std::min<std::size_t>(size, b.size() - body);
        if (Tag(b, at, "fmt ")) {
            // The basic fields end at body + 15. The sub-format lies at body + 24 and 25, hence
            // its separate test for 26 bytes.
            if (present < 16) throw AssetFormatError("WAVE \"fmt \" chunk is shorter than 16 bytes");
            WavInfo info;
            info.channels = Le16(b, body + 2);
            const std::uint32_t rate = Le32(b, body + 4);
            info.format_tag = Le16(b, body);
            block_align = Le16(b, body + 12);
            info.bits_per_sample = Le16(b, body + 14);
            // An extensible format names its encoding by the first two bytes of its sub-format GUID.
            if (info.format_tag == kWavExtensible && present >= 26) info.format_tag = Le16(b, body + 24);
            // The rate must fit an int, and block_align divides the data size after the loop.
            if (info.channels == 0 || rate == 0 || rate > 0x7fffffffu || block_align == 0)
                throw AssetFormatError("WAVE format has zero channels, sample rate or block size");
            info.frequency = static_cast<int>(rate);
            fmt = info;
        } else if (Tag(b, at, "data")) {
            data_bytes = present;
            data_offset = body;
        }
        // Steps by the claimed size, not the clamped one: a size of 5 moves 6 bytes past body, and
        // a size beyond the file ends the loop.
        at = body + static_cast<std::size_t>(size) + (size & 1u);
        if (at < body) break;  // size wrapped around
    }
    if (!fmt) throw AssetFormatError("WAVE file has no \"fmt \" chunk before its data");
    if (!data_bytes) throw AssetFormatError("WAVE file has no \"data\" chunk");
    // A partial last frame is not counted: 10 bytes in blocks of 4 give 2 frames, while data_bytes
    // stays 10.
    fmt->samples = *data_bytes / block_align;
    fmt->block_align = static_cast<int>(block_align);
    fmt->data_offset = data_offset;
    fmt->data_bytes = static_cast<std::size_t>(*data_bytes);
    return *fmt;
}

PngInfo ReadPngInfo(std::span<const std::uint8_t> b) {
    static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 8 || !std::equal(kSignature.begin(), kSignature.end(), b.begin()))
        throw AssetFormatError("not a PNG file");
    // The first chunk must be IHDR: length 13, then width and height as big-endian 32-bit values.
    if (b.size() < 8 + 8 + 13 || Be32(b, 8) != 13 || !Tag(b, 12, "IHDR"))
        throw AssetFormatError("PNG file does not start with an IHDR chunk");
    const std::uint32_t w = Be32(b, 16);
    const std::uint32_t h = Be32(b, 20);
    // Both values must fit the int fields of PngInfo.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        throw AssetFormatError("PNG dimensions out of range");
    return PngInfo{static_cast<int>(w), static_cast<int>(h)};
}

std::vector<std::uint8_t> Pcm16WavHeader(std::uint64_t frames, int channels, int frequency) {
    // Two bytes per channel: 100 stereo frames give a block of 4, 400 data bytes and a RIFF size
    // of 436.
    const auto block = static_cast<std::uint32_t>(channels * 2);
    const auto data = static_cast<std::uint32_t>(frames * block);
    std::vector<std::uint8_t> h;
    h.reserve(kWavHeaderBytes);
    const auto tag = [&h](const char* t) { h.insert(h.end(), t, t + 4); };
    const auto le = [&h](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, so it counts 44 - 8 = 36 header bytes
    // plus the data.
    le(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    le(16, 4);
    le(kWavPcm, 2);
    le(static_cast<std::uint32_t>(channels), 2);
    le(static_cast<std::uint32_t>(frequency), 4);
    le(static_cast<std::uint32_t>(frequency) * block, 4);
    le(block, 2);
    le(16, 2);
    tag("data");
    le(data, 4);
    return h;
}

}  // namespace hollin::engine
