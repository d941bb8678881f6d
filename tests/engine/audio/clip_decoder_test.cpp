// Clips through libsndfile: FLAC and Ogg Vorbis decode like WAV, long clips stream with seeking both
// ways, and bytes past the bounds are refused before anything is decoded.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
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
        const Ref<Asset> asset = AssetDecoders::Decode(c.name, Encode(c.format, 2, 22050, 22050));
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
    const Ref<AudioClip> clip = RefCast<AudioClip>(
        AssetDecoders::Decode("music.flac", Encode(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050, frames)));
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
    EXPECT_THROW(AssetDecoders::Decode("noise.ogg", Bytes(1000, 0x5a)), AssetFormatError);
    EXPECT_THROW(ReadClipInfo(Bytes{}), AssetFormatError);
}

}  // namespace
}  // namespace hollin::engine::testing
