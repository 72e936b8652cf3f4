// The synthesised effects and the rules they are played by: every effect the game asks for has a
// clip, none starts with a click or reaches full scale, a quick streak of banknotes climbs in
// pitch and is thinned to a run of ticks, and nothing starts while the players are held.
#include "sound/SoundEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/SoundManager.h"
#include "platform/AudioSynth.h"
#include "sound/AudioManager.h"
#include "support/HeadlessWorld.h"

namespace {

class SoundEffectsTest : public testing_support::HeadlessWorld {
  protected:
    SoundEffectsTest() {
        AudioManager::ResetState();
        sound = Make("sound")->AddComponent<SoundManager>();
        Make("audio")->AddComponent<AudioManager>();
        SoundEffects::RegisterAll(*sound);
        Make("host")->AddComponent<platform::Component>()->StartCoroutine(AudioManager::Init(SoundEffects::List()));
    }
    ~SoundEffectsTest() override {
        engine.DestroyAll();
        AudioManager::ResetState();
    }
    platform::AudioSource* Player(SE se) { return sound->UniqueSEPlayer("Sound/SE/" + std::string(ToString(se))); }
    SoundManager* sound = nullptr;
};

TEST_F(SoundEffectsTest, EveryEffectTheGamePlaysHasAGentleClip) {
    for (SE se : {SE::Coin, SE::PayCoin, SE::Unlock, SE::Sale, SE::ItemGet, SE::ItemPut, SE::EggLaid, SE::BtnPush,
                  SE::Cheers, SE::Cracker, SE::ShapeRoulette, SE::RewardGauge, SE::UpgradeLv}) {
        SCOPED_TRACE(ToString(se));
        platform::AudioClipPtr clip = SoundEffects::Clip(se);
        ASSERT_TRUE(clip && clip->samples && !clip->samples->empty());
        EXPECT_EQ(SoundEffects::Clip(se), clip) << "made once";
        const std::vector<float>& s = *clip->samples;
        EXPECT_LE(clip->length, 2.0f) << "an effect, not a song";
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, 1.0f);
        // Heard at its base volume, one effect peaks well under full scale.
        EXPECT_LE(peak * AudioManager::BaseVolume(se), 0.45f);
        EXPECT_GE(peak * AudioManager::BaseVolume(se), 0.15f) << "and is not lost either";
        // The first millisecond stays low: no effect starts with a click.
        const size_t ms = platform::AudioSynth::kRate / 1000;
        for (size_t i = 0; i < ms; ++i) EXPECT_LT(std::fabs(s[i]), 0.6f * peak) << i;
        EXPECT_LT(std::fabs(s.back()), 1e-3f);
    }
    EXPECT_EQ(SoundEffects::Clip(SE::SeaArea), nullptr) << "effects of no use here are not made";
}

// A run nobody hears skips the synthesis; its players must still run for exactly as long, and
// a heard run afterwards in the same process must get the real clips, not the silent ones.
TEST_F(SoundEffectsTest, AnUnheardRunKeepsEveryClipsLengthAndAHeardOneStillGetsSamples) {
    SoundEffects::SetHeard(false);
    for (SE se : SoundEffects::List()) {
        SCOPED_TRACE(ToString(se));
        platform::AudioClipPtr silent = SoundEffects::Clip(se);
        ASSERT_TRUE(silent);
        EXPECT_FALSE(silent->samples);
        EXPECT_EQ(silent->length, SoundEffects::Render(se)->length);
        EXPECT_EQ(silent->name, SoundEffects::Render(se)->name);
    }
    SoundEffects::SetHeard(true);
    for (SE se : SoundEffects::List()) {
        platform::AudioClipPtr clip = SoundEffects::Clip(se);
        ASSERT_TRUE(clip && clip->samples && !clip->samples->empty()) << ToString(se);
    }
}

TEST_F(SoundEffectsTest, AStreakOfBanknotesTicksEveryOtherOneAndClimbsThenStartsLowAgain) {
    ASSERT_TRUE(AudioManager::IsInitialized());
    std::vector<float> pitches;
    int plays = 0;
    // Ten banknotes 0.05 s apart, as the avatar collects a pile.
    for (int i = 0; i < 10; ++i) {
        const float before = Player(SE::Coin)->isPlaying() ? Player(SE::Coin)->time() : -1;
        AudioManager::PlaySE(SE::Coin);
        if (Player(SE::Coin)->isPlaying() && Player(SE::Coin)->time() != before) {
            ++plays;
            pitches.push_back(Player(SE::Coin)->pitch());
        }
        StepFrames(3);
    }
    EXPECT_EQ(plays, 5) << "a tick every 0.1 s, not a buzz at 20 a second";
    ASSERT_EQ(pitches.size(), 5u);
    EXPECT_FLOAT_EQ(pitches.front(), 1.0f);
    EXPECT_TRUE(std::is_sorted(pitches.begin(), pitches.end()));
    EXPECT_GT(pitches.back(), pitches.front() * 1.4f) << "up the scale";
    StepSeconds(1);  // a pause ends the streak
    AudioManager::PlaySE(SE::Coin);
    EXPECT_FLOAT_EQ(Player(SE::Coin)->pitch(), 1.0f);
    EXPECT_EQ(AudioManager::PlayingUniqueSE().size(), 1u) << "the list does not grow with every tick";
}

TEST_F(SoundEffectsTest, NothingStartsWhileHeldOrSwitchedOff) {
    sound->PauseSound();
    AudioManager::PlaySE(SE::Sale);
    EXPECT_FALSE(Player(SE::Sale)->isPlaying());
    sound->UnPauseSound();
    AudioManager::IsActiveSE = false;
    AudioManager::PlaySE(SE::Sale);
    EXPECT_FALSE(Player(SE::Sale)->isPlaying());
    AudioManager::IsActiveSE = true;
    AudioManager::PlaySE(SE::Sale);
    EXPECT_TRUE(Player(SE::Sale)->isPlaying());
}

}  // namespace
