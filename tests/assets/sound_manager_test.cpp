// The sound manager: its stored switches, music that changes or goes on, the clip table, and sound
// effects that play only while their switch is on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets/sound_manager.h"
#include "assets_fixture.h"
#include "engine/app/settings_store.h"
#include "engine/audio/audio_playback.h"
#include "engine/audio/audio_source.h"
#include "support/wav_files.h"

namespace hollin::assets::testing {
namespace {

using engine::AudioClip;
using engine::Ref;
using engine::SettingsStore;

class SoundManagerTest : public AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();  // the settings store opens in the test's persistent folder
        // The source has to be on the root object before the frame below, in which the manager
        // looks for it.
        music_ =
            engine::SceneObject::Find(core::Facade::kRootObjectName)->AddComponent<engine::AudioSource>();
        music_->playOnAwake = false;
        core::AppFacade::Instance().AddManager<SoundManager>(core::ManagerName::Sound);
        sound_ = core::AppFacade::Instance().GetManager<SoundManager>(core::ManagerName::Sound);
        Frame();  // the manager starts and finds its music source
    }
    /// A built-in clip of `seconds` at `path` (below the packaged folder's Resources).
    void WriteClip(const std::string& path, double seconds = 1) const {
        // The sample count is seconds times 8000, cut to an int: 0.25 s gives 2000 samples.
        hollin::testing::WriteFile(
            packaged_ / "Resources" / (path + ".wav"),
            hollin::testing::WavBytes(1, 8000, 16,
                                      hollin::testing::Constant(static_cast<int>(seconds * 8000), 100)));
    }

    Ref<engine::AudioSource> music_;
    Ref<SoundManager> sound_;
};

TEST_F(SoundManagerTest, TheSwitchesAreOnAtOneOrWhenNothingIsStored) {
    struct Case {
        std::optional<int> back, effect;
        bool can_back, can_effect;
    };
    // Only 1 or an absent value means on; 2 and -1 count as off, like 0. The last two rows set the
    // switches differently, so an answer taken from the wrong key shows up.
    const Case cases[] = {{std::nullopt, std::nullopt, true, true},
                          {0, 0, false, false},
                          {1, 2, true, false},
                          {-1, 1, false, true}};
    for (const Case& c : cases) {
        for (const auto& [key, value] : {std::pair(SoundManager::kBackSoundKey, c.back),
                                         std::pair(SoundManager::kSoundEffectKey, c.effect)}) {
            // Settings last from one row to the next, so an empty value has to delete the key;
            // otherwise an older number would still be read.
            if (value)
                SettingsStore::SetInt(key, *value);
            else
                SettingsStore::DeleteKey(key);
        }
        EXPECT_EQ(sound_->CanPlayBackSound(), c.can_back);
        EXPECT_EQ(sound_->CanPlaySoundEffect(), c.can_effect);
    }
    // Under another key a stored 0 would no longer be found, and the sound would come back on.
    EXPECT_STREQ(SoundManager::kBackSoundKey, "Hollin_BackSound");
    EXPECT_STREQ(SoundManager::kSoundEffectKey, "Hollin_SoundEffect");
}

TEST_F(SoundManagerTest, StoredOffNothingPlaysNeitherMusicNorOneShots) {
    WriteClip("sound/bgm_city");
    WriteClip("sound/click", 0.25);
    SettingsStore::SetInt(SoundManager::kBackSoundKey, 0);
    SettingsStore::SetInt(SoundManager::kSoundEffectKey, 0);
    // PlayBacksound is told by its argument whether to play, so the caller reads the switch; Play
    // gets no such flag and goes by the stored effect switch itself.
    sound_->PlayBacksound("sound/bgm_city", sound_->CanPlayBackSound());
    sound_->Play(sound_->LoadAudioClip("sound/click"), {1, 0, 0});
    EXPECT_FALSE(music_->isPlaying());
    EXPECT_FALSE(music_->clip.get());
    EXPECT_FALSE(engine::SceneObject::Find("One shot audio"));
    EXPECT_EQ(engine::AudioPlayback::TrackedCount(), 0u);

    // Nothing but the switch changes before the same call, so the sound that now plays is due to
    // it alone.
    SettingsStore::SetInt(SoundManager::kSoundEffectKey, 1);
    sound_->Play(sound_->LoadAudioClip("sound/click"), {1, 0, 0});
    // The Ref turns false when its object is destroyed, which the last check relies on.
    const Ref<engine::SceneObject> shot = engine::SceneObject::Find("One shot audio");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->GetComponent<engine::AudioSource>()->isPlaying());
    Frames(16);  // 0.267 s: the 0.25 s clip is over and its object gone
    EXPECT_FALSE(shot);
}

TEST_F(SoundManagerTest, TheSameMusicGoesOnAndAnotherReplacesItLooping) {
    WriteClip("sound/bgm_city");
    WriteClip("sound/bgm_battle");
    sound_->PlayBacksound("sound/bgm_city", true);
    ASSERT_TRUE(music_->isPlaying());
    EXPECT_TRUE(music_->loop);
    const Ref<AudioClip> city = music_->clip.get();
    EXPECT_EQ(city->Name(), "bgm_city");
    // 30 frames at 60 a second are 0.5 s, well inside the 1 s clip, so the time has not wrapped
    // and 0.4 leaves a margin.
    Frames(30);
    const float played = music_->time();
    EXPECT_GT(played, 0.4f);
    // With the file gone a reload could not succeed, so a clip that is still returned must come
    // from memory.
    std::filesystem::remove(packaged_ / "Resources/sound/bgm_city.wav");
    sound_->PlayBacksound("sound/bgm_city", true);
    EXPECT_EQ(music_->time(), played) << "neither restarted";
    EXPECT_EQ(music_->clip.get(), city) << "nor reloaded";
    EXPECT_EQ(sound_->LoadAudioClip("sound/bgm_city"), city) << "the table answers without the file";

    sound_->PlayBacksound("sound/bgm_battle", true);
    EXPECT_EQ(music_->clip.get()->Name(), "bgm_battle");
    EXPECT_TRUE(music_->isPlaying());
    EXPECT_EQ(music_->time(), 0) << "the new music from its start";
    // Some time has to pass first, or a restart at 0 would look the same as going on. No
    // hd/bgm_battle was written; the path matches because it contains the name bgm_battle.
    Frames(6);
    sound_->PlayBacksound("hd/bgm_battle", true);
    EXPECT_GT(music_->time(), 0) << "a name that contains the playing clip's name goes on with it";
    EXPECT_EQ(music_->clip.get()->Name(), "bgm_battle");

    sound_->PlayBacksound("sound/bgm_battle", false);
    EXPECT_FALSE(music_->isPlaying());
    EXPECT_FALSE(music_->clip.get()) << "stopping clears the clip";
    sound_->PlayBacksound("sound/bgm_battle", true);
    EXPECT_TRUE(music_->isPlaying());
    EXPECT_EQ(music_->time(), 0) << "and the next start is from the beginning";
}

TEST_F(SoundManagerTest, AMissingClipIsNotStoredAndIsLookedForAgain) {
    // A failed load must leave no entry, or the empty one would answer for the path once the file
    // exists.
    EXPECT_FALSE(sound_->LoadAudioClip("sound/later"));
    EXPECT_TRUE(sound_->sounds.empty());
    sound_->PlayBacksound("sound/later", true);
    EXPECT_FALSE(music_->isPlaying()) << "no clip, nothing plays";
    WriteClip("sound/later");
    EXPECT_TRUE(sound_->LoadAudioClip("sound/later"));
    EXPECT_EQ(sound_->sounds.size(), 1u);
    sound_->Add("sound/later", {});
    EXPECT_TRUE(sound_->Get("sound/later")) << "Add never replaces a clip, nor stores an empty one";
}

TEST_F(SoundManagerTest, WithoutAMusicSourceTheMusicOperationsDoNothing) {
    // The source is lost only after the manager started and found it, so this covers a reference
    // gone dead, not one never set.
    music_->SetEnabled(false);
    engine::DestroyImmediate(Ref<engine::Object>(music_));
    WriteClip("sound/bgm_city");
    engine::LogCapture log;
    engine::Log::SetEnabled(true);
    sound_->PlayBacksound("sound/bgm_city", true);
    sound_->PlayBacksound("sound/bgm_city", false);
    EXPECT_TRUE(log.Contains("has no audio source")) << "said once";
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace hollin::assets::testing
