// The header readers behind AudioClip and Texture2D, on well-formed and malformed headers.

#include "engine/bundles/asset_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bundles/asset_decoders.h"

namespace hollin::engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Shifts out the lowest byte first, so the result does not depend on the host's byte order: 8000
// is 0x1F40 and becomes 40 1F 00 00.
void Le32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Copies the characters without a terminating zero, so a four-letter chunk name takes exactly four
// bytes.
void Tag(Bytes& b, std::string_view t) {
    b.insert(b.end(), t.begin(), t.end());
}

// The defaults describe one second of mono sound: 16000 bytes / 2 per block / 8000 blocks a
// second. The claimed and the present data sizes are separate so that a header can disagree with
// the bytes behind it.
struct WavParts {
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t block = 2;
    std::uint32_t data_declared = 16000;  // bytes the data chunk claims
    std::uint32_t data_present = 16000;   // bytes actually there
    bool odd_chunk_before_fmt = false;    // a 3-byte LIST chunk (padded to 4) first
};

Bytes MakeWav(const WavParts& p) {
    Bytes b;
    Tag(b, "RIFF");
    Le32(b, 0);  // the RIFF size is not trusted
    Tag(b, "WAVE");
    if (p.odd_chunk_before_fmt) {
        Tag(b, "LIST");
        // The length says 3 although four bytes follow, since RIFF pads odd chunks to an even size
        // without counting the pad. A reader that skipped just 3 bytes would look for "fmt " one
        // byte too early.
        Le32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    Tag(b, "fmt ");
    Le32(b, 16);
    // Channels and block size go out as one low byte and a fixed zero high byte, so values above
    // 255 would be cut.
    b.insert(b.end(), {1, 0, static_cast<std::uint8_t>(p.channels), 0});
    Le32(b, p.rate);
    Le32(b, p.rate * p.block);
    b.insert(b.end(), {static_cast<std::uint8_t>(p.block), 0, 16, 0});
    Tag(b, "data");
    Le32(b, p.data_declared);
    b.resize(b.size() + p.data_present, 0);
    return b;
}

TEST(WavInfoTest, MeasuresWellFormedAndCutOffFiles) {
    struct Case {
        const char* label;
        WavParts parts;
        int channels;
        std::uint64_t samples;
    };
    // Samples are counted per channel, as bytes present divided by the block size: stereo gives
    // 16000 / 4 = 4000, and the streaming case 800 / 2 = 400 whatever its header claims.
    const std::vector<Case> cases = {
        {"mono one second", {}, 1, 8000},
        {"stereo", {.channels = 2, .block = 4}, 2, 4000},
        {"padded odd chunk first", {.odd_chunk_before_fmt = true}, 1, 8000},
        // A recording cut off mid-way is measured by what is there, not by what the header claims.
        {"data cut off", {.data_present = 4000}, 1, 2000},
        {"streaming size", {.data_declared = 0xffffffffu, .data_present = 800}, 1, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const WavInfo info = ReadWavInfo(MakeWav(c.parts));
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.frequency, 8000);
        EXPECT_EQ(info.samples, c.samples);
    }
}

TEST(WavInfoTest, RefusesMalformedHeaders) {
    Bytes no_data = MakeWav({});
    no_data.resize(12 + 8 + 16);  // RIFF header and fmt chunk only
    Bytes not_wave = MakeWav({});
    // Offset 8 is the W of "WAVE", after the four-byte "RIFF" and the four-byte size.
    not_wave[8] = 'X';
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"not WAVE", not_wave},
        {"no data chunk", no_data},
        {"zero rate", MakeWav({.rate = 0})},
        {"zero channels", MakeWav({.channels = 0})},
        {"zero block", MakeWav({.block = 0})},
    };
    for (const auto& [label, bytes] : cases) EXPECT_THROW(ReadWavInfo(bytes), AssetFormatError) << label;
}

// PNG integers are big-endian, so the highest byte is pushed first, unlike in Le32. The len
// argument changes the claimed length alone; the chunk body stays 13 bytes long.
Bytes MakePng(std::uint32_t w, std::uint32_t h, std::string_view chunk = "IHDR", std::uint32_t len = 13) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(len >> (8 * i)));
    Tag(b, chunk);
    for (std::uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    // Five bytes finish the IHDR body (bit depth 8, colour type 6, three zeros) and the last four
    // stand where the CRC goes. That CRC is left zero, so the well-formed case also expects
    // ReadPngInfo to accept a header without a matching one.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

TEST(PngInfoTest, ReadsSizeAndRefusesMalformedHeaders) {
    const PngInfo info = ReadPngInfo(MakePng(300, 7));
    EXPECT_EQ(info.width, 300);
    EXPECT_EQ(info.height, 7);

    Bytes bad_signature = MakePng(1, 1);
    bad_signature[1] = 'J';
    Bytes short_file = MakePng(1, 1);
    // Signature 8, length 4, chunk name 4 and width 4 make 20 bytes, so the cut falls just before
    // the height.
    short_file.resize(20);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"bad signature", bad_signature},
        {"cut inside IHDR", short_file},
        {"first chunk not IHDR", MakePng(1, 1, "gAMA")},
        {"IHDR of the wrong length", MakePng(1, 1, "IHDR", 12)},
        {"zero width", MakePng(0, 5)},
        {"height above 2^31-1", MakePng(5, 0x80000000u)},
    };
    for (const auto& [label, bytes] : cases) EXPECT_THROW(ReadPngInfo(bytes), AssetFormatError) << label;
}

// A dot in a directory name does not count as an extension, so "dir.v2/README" gives "README".
// Without an extension the name keeps its case.
TEST(AssetDecodersTest, KeyIsTheLastExtensionLowerCasedOrTheWholeName) {
    EXPECT_EQ(AssetDecoders::KeyOf("Textures/Icon.PNG"), ".png");
    EXPECT_EQ(AssetDecoders::KeyOf("Lua/Main.lua.bytes"), ".bytes");
    EXPECT_EQ(AssetDecoders::KeyOf("AssetBundleManifest"), "AssetBundleManifest");
    EXPECT_EQ(AssetDecoders::KeyOf("dir.v2/README"), "README");
}

}  // namespace
}  // namespace hollin::engine
