/*
 * Runs SoundManager and the static AudioManager frame by frame in a headless world and reads the
 * results off the players: which clip, what volume, what position. Each test gets a new
 * SoundManager holding two 60-second clips, while the AudioManager state is static and has to be
 * reset around each test. The music tests start a song, step the clock and look at the one music
 * player. The effect tests first add an AudioManager component, and the guarded calls depend on
 * whether its Init has run.
 */
#include "framework/SoundManager.h"

#include <gtest/gtest.h>

#include "platform/Time.h"
#include "sound/AudioManager.h"
#include "support/HeadlessWorld.h"

namespace {

class SoundManagerTest : public testing_support::HeadlessWorld {
  protected:
    SoundManagerTest() {
        AudioManager::ResetState();
        sound = Make("sound")->AddComponent<SoundManager>();
        for (const char* name : {"A", "B"})
            sound->AddAudioClip(SoundManager::ClipScope::RunLong, name,
                                std::make_shared<platform::AudioClip>(platform::AudioClip{name, 60}));
    }
    // The objects go first, then the static state. The time scale is global too: the fade test
    // leaves it at 0, which would freeze scaled time in later tests.
    ~SoundManagerTest() override {
        engine.DestroyAll();
        AudioManager::ResetState();
        platform::Time::setTimeScale(1);
    }
    platform::AudioSource* Music() { return sound->MusicPlayer(); }
    // Gives an empty name when no clip is set, so a comparison fails instead of dereferencing
    // null.
    std::string MusicName() { return Music()->clip ? Music()->clip->name : ""; }

    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, FadeFallsLinearlyOnTheUnscaledClockThenTheNextMusicStartsAtFullVolume) {
    const float full = 0.7f;  // the default music volume, 70 %
    sound->PlayBGM("A");
    EXPECT_FLOAT_EQ(Music()->volume(), full);
    // With the game clock stopped, a fade counted in scaled time would never move.
    platform::Time::setTimeScale(0);
    sound->PlayBGM("B", 1.0f);
    // A quarter of the one-second fade leaves 0.7 * 0.75 = 0.525; after 0.75 s it is 0.175, still
    // on A.
    StepSeconds(0.25f);
    EXPECT_NEAR(Music()->volume(), full * 0.75f, 0.02f);
    StepSeconds(0.5f);
    EXPECT_NEAR(Music()->volume(), full * 0.25f, 0.02f);
    EXPECT_EQ(MusicName(), "A");
    // Brings the total to 1.01 s, just past the end, so the change to B does not hang on frame
    // rounding.
    StepSeconds(0.26f);
    EXPECT_EQ(MusicName(), "B");
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->volume(), full);
}

TEST_F(SoundManagerTest, ReplayingFromTheKeptTimeResumesWhereItStopped) {
    sound->PlayBGM("A");
    StepSeconds(3);
    sound->PlayBGM("B");
    EXPECT_NEAR(sound->KeptTime("A"), 3.0f, 0.02f);
    StepSeconds(1);
    sound->PlayBGM("A", 0, true);
    EXPECT_NEAR(Music()->time(), 3.0f, 0.02f);
    // B had already run for a second before A came back, so a position of 0 shows that the flag
    // decides, not a missing kept time.
    sound->PlayBGM("B", 0, false);
    EXPECT_NEAR(Music()->time(), 0.0f, 0.001f) << "without fromTimeKept music starts at 0";
}

TEST_F(SoundManagerTest, SwitchingAtOnceEndsARunningFade) {
    sound->PlayBGM("A");
    sound->PlayBGM("B", 1.0f);
    StepSeconds(0.5f);
    sound->PlayBGM("A");
    // The fade had half a second left. Stepping a full second passes its planned end, where a fade
    // still running would have lowered A or put B in.
    StepSeconds(1.0f);
    EXPECT_EQ(MusicName(), "A");
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->volume(), 0.7f);
}

TEST_F(SoundManagerTest, PauseAndResumeKeepThePosition) {
    sound->PlayBGM("A");
    StepSeconds(2);
    sound->PauseSound();
    // Had the position run on during the pause, it would read 6 instead of 2.
    StepSeconds(4);
    EXPECT_FALSE(Music()->isPlaying());
    sound->UnPauseSound();
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_NEAR(Music()->time(), 2.0f, 0.02f);
}

TEST_F(SoundManagerTest, UniquePlayersAreMadeOncePerPathAndSceneClipsGoAtASceneChange) {
    sound->PlayUniqueSE("Sound/SE/Coin", sound->GetAudioClip("A"), 0.5f, false);
    platform::AudioSource* coin = sound->UniqueSEPlayer("Sound/SE/Coin");
    EXPECT_TRUE(coin->isPlaying());
    EXPECT_FLOAT_EQ(coin->volume(), 0.5f);
    // A second call with the same path, even without a clip, must reuse the player, hence the
    // pointer comparison.
    sound->PlayUniqueSE("Sound/SE/Coin", nullptr, 1, false);
    EXPECT_EQ(sound->UniqueSEPlayer("Sound/SE/Coin"), coin);

    sound->AddAudioClip(SoundManager::ClipScope::Scene, "S", std::make_shared<platform::AudioClip>());
    // Drops the clip of Scene scope; A was added as RunLong and stays.
    sound->UnloadSoundDataAll();
    EXPECT_EQ(sound->GetAudioClip("S"), nullptr);
    EXPECT_NE(sound->GetAudioClip("A"), nullptr);
}

TEST_F(SoundManagerTest, GuardedEffectsStaySilentWhileNothingIsLoaded) {
    Make("audio")->AddComponent<AudioManager>();
    ASSERT_FALSE(AudioManager::IsInitialized());
    AudioManager::PlaySE(SE::Doron);
    AudioManager::PlayBGM(SE::BGM);
    AudioManager::StopAllSE();
    EXPECT_TRUE(AudioManager::PlayingUniqueSE().empty());
    EXPECT_FALSE(Music()->isPlaying());
}

TEST_F(SoundManagerTest, LoadedEffectPlaysAtItsBaseVolumeAndStopsAtOnceWithoutCommonServices) {
    Make("audio")->AddComponent<AudioManager>();
    // The clip is registered under the path the effect maps to before Init runs for that effect.
    sound->AddAudioClip(SoundManager::ClipScope::RunLong, AudioManager::CreateSEPath(SE::Doron),
                        std::make_shared<platform::AudioClip>(platform::AudioClip{"doron", 5}));
    auto* host = Make("host")->AddComponent<platform::Component>();
    // Init finishes inside StartCoroutine here, as no frame is stepped before the next check.
    host->StartCoroutine(AudioManager::Init({SE::Doron}));
    ASSERT_TRUE(AudioManager::IsInitialized());
    AudioManager::PlaySE(SE::Doron);
    platform::AudioSource* player = sound->UniqueSEPlayer("Sound/SE/Doron");
    EXPECT_TRUE(player->isPlaying());
    // The base volume is above 1 and must reach the player without being clamped.
    EXPECT_FLOAT_EQ(player->volume(), 1.7f);
    AudioManager::StopUniqueSE(SE::Doron);  // no common services: stopped at once
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(SoundManagerTest, DuplicateFreeChannelTogglesWithoutGrowing) {
    Make("audio")->AddComponent<AudioManager>();
    AudioManager::NotDuplicatePlay(SE::BGM);
    AudioManager::StopAllNotDuplicatePlay();
    // The first of these restarts the stopped player and the second finds it playing; neither may
    // add another to the pool.
    AudioManager::NotDuplicatePlay(SE::BGM);
    AudioManager::NotDuplicatePlay(SE::BGM);
    EXPECT_EQ(AudioManager::PoolSize(SE::BGM), 1u);
    AudioManager::IsActiveSE = false;
    EXPECT_EQ(AudioManager::NotDuplicatePlay(SE::Coin), nullptr);
}

}  // namespace
