// Clips through libsndfile: FLAC and Ogg Vorbis decode like WAV, long clips stream with seeking both
// ways, and bytes past the bounds are refused before anything is decoded.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/audio/clip_decoder.h"
#include "engine/bundles/asset_decoders.h"
#include "engine/bundles/asset_formats.h"
#include "engine/engine_fixture.h"
#include "support/wav_files.h"

namespace hollin::engine::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

/// A channel's value at a frame: a slow ramp per channel, exact in 16 bits.
int Expected(std::uint64_t frame, int channel) {
    return static_cast<int>((frame * 7 + static_cast<std::uint64_t>(channel) * 5000) % 20000) - 10000;
}

/// Encodes `frames` of the ramp with libsndfile in `format` and returns the file's bytes.
Bytes Encode(int format, int channels, int rate, std::uint64_t frames) {
    const fs::path path = fs::temp_directory_path() / ("hollin-clip-" + std::to_string(::getpid()));
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f) return {};
    std::vector<short> block;
    for (std::uint64_t at = 0; at < frames; at += 4096) {
        const std::uint64_t n = std::min<std::uint64_t>(4096, frames - at);
        block.resize(n * channels);
        for (std::uint64_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                block[i * channels + c] = static_cast<short>(Expected(at + i, c));
        sf_writef_short(f, block.data(), static_cast<sf_count_t>(n));
    }
    sf_close(f);
    std::ifstream in(path, std::ios::binary);
    Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    fs::remove(path);
    return bytes;
}

class ClipDecoderTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterClipDecoders();
    }
};

TEST_F(ClipDecoderTest, FlacAndVorbisClipsDecodeToTheSamplesTheyWereMadeOf) {
    struct Case {
        const char* name;
        int format;
        float tolerance;  // in 16-bit levels: FLAC is lossless, Vorbis is not
    };
    for (const Case c : {Case{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.5f},
                         Case{"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 900.0f}}) {
        SCOPED_TRACE(c.name);
        const Ref<Asset> asset =
            AssetDecoders::Decode(c.name, AssetBytesOf(Encode(c.format, 2, 22050, 22050)));
        const Ref<AudioClip> clip = RefCast<AudioClip>(asset);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_EQ(clip->samples(), 22050u);
        ClipReader reader(clip);
        ASSERT_TRUE(reader.ok()) << reader.reason();
        EXPECT_FALSE(reader.streaming()) << "a second of sound decodes whole";
        double error = 0;
        for (std::uint64_t f = 1000; f < 21000; f += 97)
            for (int ch = 0; ch < 2; ++ch) error += std::fabs(reader.Sample(f, ch) * 32768 - Expected(f, ch));
        EXPECT_LE(error / (2 * 206), c.tolerance);
        EXPECT_EQ(reader.Sample(22050, 0), 0.0f) << "past the end is silence";
    }
}

TEST_F(ClipDecoderTest, LongMusicStreamsAndSeeksBothWays) {
    // Two minutes of mono at 22.05 kHz: more samples than are ever decoded whole.
    const std::uint64_t frames = 22050ull * 120;
    const Ref<AudioClip> clip = RefCast<AudioClip>(AssetDecoders::Decode(
        "music.flac", AssetBytesOf(Encode(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050, frames))));
    ASSERT_TRUE(clip);
    ClipReader reader(clip);
    ASSERT_TRUE(reader.ok()) << reader.reason();
    EXPECT_TRUE(reader.streaming());
    for (std::uint64_t f : {std::uint64_t{5}, frames - 3, frames / 2, std::uint64_t{40000},
                            std::uint64_t{40001}, std::uint64_t{16383}, std::uint64_t{16384}})
        EXPECT_EQ(std::lround(reader.Sample(f, 0) * 32768), Expected(f, 0)) << "frame " << f;
}

TEST_F(ClipDecoderTest, BytesPastTheBoundsOrNotAClipAreRefusedByName) {
    try {
        ReadClipInfo(hollin::testing::WavBytes(9, 8000, 16, hollin::testing::Constant(9 * 10, 0)));
        ADD_FAILURE() << "nine channels were accepted";
    } catch (const AssetFormatError& e) {
        EXPECT_THAT(e.what(), HasSubstr("9 channels"));
    }
    EXPECT_THROW(AssetDecoders::Decode("noise.ogg", AssetBytes(1000, 0x5a)), AssetFormatError);
    EXPECT_THROW(ReadClipInfo(Bytes{}), AssetFormatError);
}

/// The length of the Ogg page that starts at `at`.
std::size_t PageLength(const Bytes& b, std::size_t at) {
    const std::size_t segments = b[at + 26];
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
    return 27 + segments + body;
}

/// Sets the checksum of the page at `at` to what its bytes now hold.
void Reseal(Bytes& b, std::size_t at) {
    const long header = 27 + b[at + 26];
    ogg_page page{b.data() + at, header, b.data() + at + header,
                  static_cast<long>(PageLength(b, at)) - header};
    ogg_page_checksum_set(&page);
}

TEST_F(ClipDecoderTest, AVorbisClipWhoseHeadersDoNotDecodeIsRefusedByNameAndLeavesNothingBehind) {
    // Each refused before the decoder sees it, which would keep what it had read of the first
    // header (the leak checker of the sanitizer build fails this test if anything is left).
    const Bytes good = Encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, 8000);
    ASSERT_GT(good.size(), 200u);
    const std::size_t first_page = PageLength(good, 0);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* says;
    };
    const Case cases[] = {
        {"an identification header of no channels",
         [](Bytes& b) {
             b[27 + b[26] + 11] = 0;  // the channel count, after the packet type, "vorbis" and the version
             Reseal(b, 0);
         },
         "Vorbis header 1 of 3 does not decode"},
        {"the clip cut after its first page", [&](Bytes& b) { b.resize(first_page); },
         "the clip ends in its Vorbis headers (1 of 3 are there)"},
        {"a byte of the second page changed, so that its checksum fails",
         [&](Bytes& b) { b[first_page + 40] ^= 0x40; }, "Vorbis headers"},
        {"the setup header's codebook marker broken",
         [&](Bytes& b) {
             const std::string text(b.begin(), b.end());
             const std::size_t setup = text.find("\x05vorbis");
             ASSERT_NE(setup, std::string::npos);
             b[setup + 8] ^= 0xff;  // "BCV", the first codebook's sync pattern
             Reseal(b, first_page);
         },
         "Vorbis header 3 of 3 does not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = good;
        c.damage(damaged);
        try {
            AssetDecoders::Decode("damaged.ogg", AssetBytesOf(damaged));
            ADD_FAILURE() << "decoded";
        } catch (const AssetFormatError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.says));
        }
    }
    EXPECT_TRUE(RefCast<AudioClip>(AssetDecoders::Decode("good.ogg", AssetBytesOf(good))))
        << "the undamaged clip decodes";
}

}  // namespace
}  // namespace hollin::engine::testing
