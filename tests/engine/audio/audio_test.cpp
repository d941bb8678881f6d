// Audio sources keep time on the game clock; the mix recorder places what they played by game time;
// built-in resources are found by path inside their folder only.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/application.h"
#include "engine/audio/audio_mix.h"
#include "engine/audio/audio_playback.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/bundles/asset_decoders.h"
#include "engine/bundles/resources.h"
#include "engine/engine_fixture.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "support/wav_files.h"

namespace hollin::engine::testing {
namespace {

namespace fs = std::filesystem;
using hollin::testing::Constant;
using hollin::testing::WavBytes;
using ::testing::HasSubstr;

constexpr float kFrame = 0.125f;  // exact in binary, so game times add up exactly

// Goes through the asset decoder, which is given a file name ending in ".wav", so the tests play
// clips made from real WAV bytes.
Ref<AudioClip> Clip(const std::string& name, const Bytes& wav) {
    return RefCast<AudioClip>(AssetDecoders::Decode(name + ".wav", AssetBytesOf(wav)));
}

/// A mono 16-bit clip of `seconds` at 8000 Hz, all at `value`.
Ref<AudioClip> Tone(const std::string& name, double seconds, int value = 16384) {
    // Half a second gives 4000 samples. The default value 16384 is half of the 16-bit full scale
    // of 32768.
    return Clip(name, WavBytes(1, 8000, 16, Constant(static_cast<int>(seconds * 8000), value)));
}

class AudioTest : public EngineTest {
  protected:
    static Ref<AudioSource> Source(const std::string& name = "speaker") {
        Ref<AudioSource> s = SceneObject::Create(name)->AddComponent<AudioSource>();
        // A source can start its clip by itself when it is enabled. The tests turn that off to
        // choose the moment of Play themselves.
        s->playOnAwake = false;
        return s;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) FrameLoop::RunFrame(kFrame);
    }
};

TEST_F(AudioTest, IsPlayingLastsTheClipsLengthInGameTime) {
    struct Case {
        const char* what;
        float pitch;
        float time_scale;
        bool loop;
        int frames_playing;  // frames after Play with isPlaying still true
    };
    // A frame is 0.125 s, so a 0.5 s clip lasts four frames: it still plays after three and has
    // ended after the fourth. Pitch 2 needs 0.25 s, or two frames. At time scale 0.5 a frame adds
    // only 0.0625 s of game time, which makes eight.
    const Case cases[] = {
        {"a 0.5 s clip ends at game time 0.5", 1, 1, false, 3},
        {"pitch 2 plays it in half the time", 2, 1, false, 1},
        {"at half the time scale game time runs half as fast", 1, 0.5f, false, 7},
        {"a looping clip goes on", 1, 1, true, 40},
    };
    for (const Case& c : cases) {
        // Reset for each row, so that neither the time scale nor a source from the row before
        // takes part.
        ResetEngine();
        Time::SetTimeScale(c.time_scale);
        Ref<AudioSource> s = Source();
        s->clip.Set(Tone("tone", 0.5));
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->Play();
        EXPECT_TRUE(s->isPlaying()) << c.what;
        Frames(c.frames_playing);
        EXPECT_TRUE(s->isPlaying()) << c.what;
        Frames(1);
        EXPECT_EQ(s->isPlaying(), c.loop) << c.what;
        if (c.loop) {
            // 41 frames make 5.125 s, and taking out whole lengths of 0.5 s leaves a position of
            // 0.125.
            EXPECT_FLOAT_EQ(s->time(), std::fmod(41 * kFrame, 0.5f)) << "the position wraps round";
        }
    }
}

TEST_F(AudioTest, PauseHoldsEveryVoiceAndStopEndsOneShotsToo) {
    Ref<AudioSource> s = Source();
    s->clip.Set(Tone("music", 1));
    s->Play();
    Frames(2);
    s->PlayOneShot(Tone("click", 0.25));
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(4);
    // Two frames before the pause give 0.25, and the four paused frames add nothing. The frame
    // after UnPause brings 0.375, so the paused time is not caught up.
    EXPECT_FLOAT_EQ(s->time(), 0.25f) << "held where it was paused";
    s->UnPause();
    Frames(1);
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    // The count is read after one more frame, by which time the stopped source must have left the
    // list.
    Frames(1);
    EXPECT_EQ(AudioPlayback::TrackedCount(), 0u) << "a source without voices is no longer advanced";
}

TEST_F(AudioTest, AOneShotAtAPointPlaysOnItsOwnObjectThatGoesWhenTheClipEnds) {
    Ref<AudioSource> s = AudioSource::PlayClipAtPoint(Tone("hit", 0.25), {1, 2, 3}, 0.5f);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->gameObject()->Name(), "One shot audio");
    EXPECT_EQ(s->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    // The 0.25 s clip takes two frames: the object is still there after the first and gone after
    // the second.
    Frames(1);
    EXPECT_TRUE(SceneObject::Find("One shot audio"));
    Frames(1);
    // The test still holds this Ref, but a Ref to a destroyed component tests false.
    EXPECT_FALSE(s) << "destroyed at the end of the frame its clip ended in";
    EXPECT_FALSE(SceneObject::Find("One shot audio"));
    EXPECT_FALSE(AudioSource::PlayClipAtPoint({}, {}, 1)) << "no clip, no object";
    EXPECT_FALSE(SceneObject::Find("One shot audio"));
}

TEST_F(AudioTest, EnablingPlaysAClipSetToPlayOnAwakeAndDisablingStops) {
    Ref<SceneObject> o = SceneObject::Create("radio");
    // Inactive while the clip is set, so that activation is the moment the source is enabled with
    // something to play. The source is not made with Source(), which would turn playOnAwake off.
    o->SetActive(false);
    Ref<AudioSource> s = o->AddComponent<AudioSource>();
    s->clip.Set(Tone("song", 2));
    EXPECT_FALSE(s->isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
}

// Adds a running mix recording to AudioTest. It starts before a test plays anything, so the mix
// covers the run from game time 0, and each test writes to a file named after the process id.
class AudioMixTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        out_ = fs::temp_directory_path() / ("hollin-mix-" + std::to_string(::getpid()) + ".wav");
        AudioMix::StartRecording();
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code a failed removal does not throw, so the base TearDown below still
        // runs.
        fs::remove(out_, ec);
        AudioTest::TearDown();
    }
    fs::path out_;
};

TEST_F(AudioMixTest, EachClipSoundsInTheMixAtTheGameTimeItPlayed) {
    // Music: mono 16-bit at 8000 Hz, half scale, looping from 0; louder than it ends, so the loop shows.
    Ref<AudioSource> music = Source("music");
    music->clip.Set(Tone("music", 0.3, 16384));
    music->loop = true;
    music->Play();
    Frames(2);  // t = 0.25: a stereo 8-bit clip at 11025 Hz, +0.5 left and -0.5 right, at volume 0.5
    Ref<AudioSource> fx = Source("fx");
    fx->volume = 0.5f;
    std::vector<int> stereo;
    // 8-bit WAV samples are unsigned around 128, so 192 is +0.5 and 64 is -0.5 of full scale. At
    // volume 0.5 they add and take away 8192. 2757 frames at 11025 Hz last about 0.25 s, until the
    // volume change at t = 0.5.
    for (int i = 0; i < 2757; ++i) stereo.insert(stereo.end(), {192, 64});
    fx->PlayOneShot(Clip("whoosh", WavBytes(2, 11025, 8, stereo)));
    Frames(2);  // t = 0.5: the music turns down from here
    // The change counts from the game time at which it is made. What sounded before t = 0.5 stays
    // at 16384, and what follows drops to 8192.
    music->volume = 0.5f;
    Frames(2);  // t = 0.75: the music stops; a ramp at 4000 Hz starts, sample i = 8 i
    music->Stop();
    std::vector<int> ramp;
    // 400 samples at 4000 Hz last 0.1 s, so the ramp is over well before t = 1.0.
    for (int i = 0; i < 400; ++i) ramp.push_back(8 * i);
    fx->PlayOneShot(Clip("ramp", WavBytes(1, 4000, 16, ramp)), 2);
    Frames(2);  // t = 1.0

    const AudioMix::Result r = AudioMix::Write(out_, Time::time(), 8000);
    EXPECT_TRUE(r.warnings.empty());
    const auto mix = hollin::testing::ReadStereoMix(out_);
    EXPECT_EQ(mix.rate, 8000);
    EXPECT_EQ(mix.left.size(), 8000u) << "one second of game time";
    const auto at = [&](double t) { return std::pair<int, int>(mix.LeftAt(t), mix.RightAt(t)); };
    EXPECT_EQ(at(0.0), std::pair(16384, 16384)) << "the music from the very start, mono on both sides";
    EXPECT_EQ(at(0.2), std::pair(16384, 16384));
    EXPECT_EQ(at(0.2625), std::pair(16384 + 8192, 16384 - 8192)) << "the stereo clip on top, resampled";
    // At 0.45 s the 0.3 s tone is in its second round. Without the loop only the stereo clip's
    // 8192 and -8192 would be left.
    EXPECT_EQ(at(0.45), std::pair(16384 + 8192, 16384 - 8192)) << "the music goes round again after 0.3 s";
    EXPECT_EQ(at(0.6), std::pair(8192, 8192)) << "the music at half volume after the change";
    EXPECT_EQ(at(0.74), std::pair(8192, 8192));
    // The ramp at full gain (volume 0.5 x scale 2): frame f of the mix is at clip position f / 2, between
    // two samples for odd f, where interpolation gives 4 f.
    const int first = 6000;  // t = 0.75
    // For f = 101 the clip position is 50.5, between the samples 400 and 408, which gives 404 = 4
    // x 101.
    for (int f : {0, 1, 2, 101}) EXPECT_EQ(mix.left[first + f], 4 * f) << "ramp frame " << f;
    // The stop and the ramp meet exactly at frame 6000: the frame before it is still all music,
    // and the ramp's first sample is 0.
    EXPECT_EQ(mix.left[first - 1], 8192) << "the music's last sample before it stopped";
    EXPECT_EQ(mix.left[7999], 0) << "the ramp (0.1 s) is over by the end";
}

TEST_F(AudioMixTest, WideFloatAndManyChannelClipsMixAndUndecodableOnesAreSilentAndNamed) {
    Ref<AudioSource> s = Source();
    // 24-bit at 1/8, float at 1/8, and three channels of which the first two are heard, at 1000.
    s->PlayOneShot(Clip("deep", WavBytes(1, 8000, 24, Constant(800, 0x100000))));
    // 0x3e000000 is the bit pattern of the float 0.125. In the 24-bit clip above, 0x100000 is
    // likewise an eighth of the full scale 0x800000.
    s->PlayOneShot(Clip("floaty", WavBytes(1, 8000, 32, Constant(800, 0x3e000000), 3)));
    // 2400 samples over three channels are 800 frames, the same 0.1 s as the other clips.
    s->PlayOneShot(Clip("surround", WavBytes(3, 8000, 16, Constant(2400, 1000))));
    // Bytes that only look like a clip until they are decoded.
    s->PlayOneShot(MakeRef<AudioClip>("broken.wav", AssetBytes{'R', 'I', 'F', 'F', 1, 2, 3}, 1, 8000, 800));
    Frames(2);
    const AudioMix::Result r = AudioMix::Write(out_, Time::time(), 8000);
    // The broken clip could be played without complaint. It fails when the mix is written, where
    // it costs one warning and leaves the other clips sounding.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_THAT(r.warnings[0], HasSubstr("'broken.wav' is silent"));
    const auto mix = hollin::testing::ReadStereoMix(out_);
    // An eighth of full scale is 4096 in 16 bits, so the three clips add up to 9192. The tolerance
    // of 2 leaves room for rounding.
    EXPECT_NEAR(mix.left[10], 4096 + 4096 + 1000, 2);
    EXPECT_NEAR(mix.right[10], 4096 + 4096 + 1000, 2);
}

TEST_F(AudioMixTest, RatesOutOfRangeAndRunsTooLongForAWavFileAreRefused) {
    // One below 8000, the rate the other tests write at, and one above 192000.
    EXPECT_THROW(AudioMix::Write(out_, 1, 7999), std::invalid_argument);
    EXPECT_THROW(AudioMix::Write(out_, 1, 192001), std::invalid_argument);
    try {
        // 25200 s at 44100 Hz are 1,111,320,000 frames. At four bytes for a 16-bit stereo frame
        // that is 4,445,280,000 bytes, more than the 4,294,967,295 a 32-bit size can hold.
        AudioMix::Write(out_, 7 * 3600, 44100);
        FAIL() << "seven hours at 44.1 kHz do not fit the 32-bit sizes of a WAV file";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), HasSubstr("holds at most"));
    }
    // A refused call must leave no file behind, not even an empty one.
    EXPECT_FALSE(fs::exists(out_));
    // A missing folder is reported with another exception type than a bad argument, and it is not
    // created.
    EXPECT_THROW(AudioMix::Write(out_.parent_path() / "no-such-folder" / "mix.wav", 1, 8000),
                 std::filesystem::filesystem_error);
}

class ResourcesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = fs::temp_directory_path() / ("hollin-resources-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // The packaged and the project folder are kept apart, so that finding a file shows which
        // of the two was read.
        Application::SetStreamingAssetsPath((root_ / "packaged").string());
        Application::SetDataPath((root_ / "project").string());
    }
    void TearDown() override {
        fs::remove_all(root_);
        EngineTest::TearDown();
    }
    fs::path root_;
};

TEST_F(ResourcesTest, AssetsAreFoundByTheirPathWithoutExtensionInThePlatformsFolder) {
    const auto wav = WavBytes(1, 8000, 16, Constant(800, 0));
    hollin::testing::WriteFile(root_ / "packaged/Resources/sound/bgm_city.wav", wav);
    hollin::testing::WriteFile(root_ / "packaged/Resources/sound/notes.txt", {'h', 'i'});
    hollin::testing::WriteFile(root_ / "project/Resources/sound/editor_only.wav", wav);

    const Ref<AudioClip> clip = Resources::Load<AudioClip>("sound/bgm_city");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "bgm_city");
    // 800 samples at 8000 Hz.
    EXPECT_DOUBLE_EQ(clip->length(), 0.1);
    EXPECT_FALSE(Resources::Load<AudioClip>("sound/notes")) << "a text file is no clip";
    EXPECT_TRUE(Resources::Load<TextAsset>("sound/notes"));
    EXPECT_FALSE(Resources::Load<AudioClip>("sound/editor_only")) << "a player reads its packaged folder";
    EXPECT_FALSE(Resources::Load<AudioClip>("sound/missing"));

    Application::SetPlatform(RuntimePlatform::WindowsEditor);
    EXPECT_EQ(Resources::Root(), root_ / "project" / "Resources");
    // The same path found nothing a moment ago. The platform is looked at again on each load, and
    // the earlier miss is not remembered.
    EXPECT_TRUE(Resources::Load<AudioClip>("sound/editor_only")) << "the editor reads the project's";
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheFolderFindNothing) {
    const auto wav = WavBytes(1, 8000, 16, Constant(80, 0));
    // A real clip lies just outside the Resources folder. Without it the paths that climb out
    // would find nothing in any case, and the test would prove nothing.
    hollin::testing::WriteFile(root_ / "packaged/secret.wav", wav);
    hollin::testing::WriteFile(root_ / "packaged/Resources/sound/bgm.wav", wav);
    // The plain spelling loads, so variants such as "sound//bgm" fail below for their form and not
    // for want of a file.
    ASSERT_TRUE(Resources::Load<AudioClip>("sound/bgm"));
    // Joining a folder with an absolute std::filesystem path gives the absolute path alone, so
    // this one would leave the folder without any "..".
    const std::string absolute = (root_ / "packaged/secret").string();
    for (const std::string& path :
         std::vector<std::string>{"", "../secret", "sound/../../secret", absolute, "sound//bgm",
                                  "./sound/bgm", "sound/./bgm", "sound\\bgm", "sound/"})
        EXPECT_FALSE(Resources::Load<AudioClip>(path)) << "'" << path << "'";
}

TEST_F(ResourcesTest, AFileOverTheSizeLimitIsSkippedWithAWarning) {
    const fs::path big = root_ / "packaged/Resources/big.wav";
    // resize_file needs an existing file, so an empty one is written first. One byte over the
    // limit is the smallest size that must be skipped.
    hollin::testing::WriteFile(big, {});
    fs::resize_file(big, Resources::kMaxFileBytes + 1);  // sparse: nothing is written
    LogCapture log;
    EXPECT_FALSE(Resources::Load<AudioClip>("big"));
    // A file of zeros would not decode as a clip either, so the empty result alone is no proof.
    // The warning shows that the size was the reason.
    EXPECT_TRUE(log.Contains("over the limit"));
}

}  // namespace
}  // namespace hollin::engine::testing

namespace hollin::engine::testing {
namespace {

TEST_F(AudioMixTest, FinishedSoundsAreLetGoOnceEveryMixHasPassedThemAndAFileMixedFrameByFrameIsTheSame) {
    Ref<AudioSource> music = Source("music");
    music->clip.Set(Tone("music", 0.3, 8000));
    music->loop = true;
    music->Play();
    Ref<AudioSource> clicks = Source("clicks");
    // A click lasts 0.05 s, less than one frame of 0.125 s, so each has ended before the next one
    // starts.
    const Ref<AudioClip> click = Tone("click", 0.05, 4000);
    // TearDown removes only out_, so this second file is deleted at the end of the test.
    const fs::path live_path = fs::path(out_).replace_extension(".live.wav");
    MixFile live(live_path, 8000);
    {
        // A second file that mixes only at the end holds every segment until then.
        MixFile whole(out_, 8000);
        for (int i = 0; i < 40; ++i) {
            clicks->PlayOneShot(click);
            Frames(1);
            live.Advance(Time::time());
        }
        // live has already mixed past most of the 40 clicks, but a segment is let go only when
        // every open file has passed it, and whole has not advanced at all.
        EXPECT_GE(AudioMix::Segments().size(), 40u) << "the whole-run file has not mixed them yet";
        whole.Finish(Time::time());
    }
    std::size_t most = 0;
    for (int i = 0; i < 400; ++i) {
        clicks->PlayOneShot(click);
        Frames(1);
        live.Advance(Time::time());
        // With whole finished, live alone decides what is kept. The peak is taken over 400 further
        // frames, so a segment leaked in each would push it far beyond the limit of 3.
        most = std::max(most, AudioMix::Segments().size());
    }
    EXPECT_LE(most, 3u) << "the music and the clicks still sounding, nothing finished";
    live.Finish(Time::time());
    const auto whole_mix = hollin::testing::ReadStereoMix(out_);
    const auto live_mix = hollin::testing::ReadStereoMix(live_path);
    // A frame of 0.125 s is 1000 mix frames at 8000 Hz. whole covers the first 40 frames of the
    // run and live all 440, so the comparison below runs over the shorter one.
    ASSERT_EQ(whole_mix.left.size(), 40u * 1000);
    ASSERT_EQ(live_mix.left.size(), 440u * 1000);
    for (std::size_t i = 0; i < whole_mix.left.size(); ++i) {
        ASSERT_EQ(live_mix.left[i], whole_mix.left[i]) << "frame " << i;
        ASSERT_EQ(live_mix.right[i], whole_mix.right[i]) << "frame " << i;
    }
    // This is 10 samples into frame 300. A click starts with each frame and lasts 400 samples, so
    // it sounds here on top of the music, long after the segments of the early clicks were let go.
    EXPECT_EQ(live_mix.left[1000 * 300 + 10], 8000 + 4000) << "music and a click, late in the run";
    fs::remove(live_path);
}

}  // namespace
}  // namespace hollin::engine::testing
