// A launch heard through the software mixer, frame by frame: while the stage's interstitial is on
// screen the game is silent, even with effects asked for and one sounding when it began, and once
// the advertisement has gone the held sound goes on and new effects sound again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/SoundManager.h"
#include "platform/AudioMixer.h"
#include "platform/Ping.h"
#include "platform/TempDir.h"
#include "platform/Time.h"
#include "run/GameSession.h"
#include "sound/AudioManager.h"
#include "support/ReachableNetwork.h"
#include "telemetry/AdsManager.h"
#include "telemetry/NetworkCheck.h"

namespace {

class SoundDuringAdsTest : public ::testing::Test {
  protected:
    SoundDuringAdsTest() {
        testing_support::UseReachableNetwork();
        platform::AudioBackend::Install(&mixer);
    }
    ~SoundDuringAdsTest() override {
        NetworkCheck::ResetState();
        platform::AudioBackend::Install(nullptr);
    }

    // One frame of game and its sound; the loudest sample of that frame.
    int Frame(GameSession& s) {
        s.Tick(1.0f / 60.0f);
        const size_t n = mixer.FramesFor(1.0f / 60.0f);
        block.resize(2 * n);
        mixer.Mix(block.data(), n);
        int peak = 0;
        for (int16_t v : block) peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    }
    static bool AdShowing() { return AdsManager::Inst() && AdsManager::Inst()->IsShowing(); }

    platform::AudioMixer mixer;  // outlives the session, whose players have voices on it
    std::vector<int16_t> block;
    TempDir dir;
};

TEST_F(SoundDuringAdsTest, TheInterstitialIsSilentAndTheSoundComesBackAfterIt) {
    run::SessionOptions o;
    o.DataDir = dir.Path();
    o.Seed = 1;
    o.ClockStart = 1798102800;
    o.Autoplay = true;
    GameSession s(o);
    std::string error;
    ASSERT_TRUE(s.Start(error)) << error;

    // Play up to the stage's first interstitial, with a long cheer kept going so that something
    // sounds when it begins.
    int loudest = 0;
    double lastCheer = -10;
    while (!AdShowing() && platform::Time::unscaledTimeAsDouble() < 75) {
        if (platform::Time::unscaledTimeAsDouble() - lastCheer > 1.0) {
            AudioManager::PlaySE(SE::Cheers);
            lastCheer = platform::Time::unscaledTimeAsDouble();
        }
        loudest = std::max(loudest, Frame(s));
    }
    ASSERT_TRUE(AdShowing()) << "the stage shows an interstitial within its first minute and a bit";
    EXPECT_GT(loudest, 1000) << "the game was heard before";
    SoundManager* sound = SoundManager::Inst();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsHeld());
    platform::AudioSource* cheer = sound->UniqueSEPlayer("Sound/SE/Cheers");
    EXPECT_TRUE(cheer->isPaused()) << "the cheer sounding at the start is held, not dropped";

    int adFrames = 0, loudDuringAd = 0;
    Frame(s);  // the frame the ad began in may still carry the 2 ms fade
    while (AdShowing() && adFrames < 60 * 30) {
        AudioManager::PlaySE(SE::Sale);  // asked for during the ad: nothing starts
        AudioManager::PlaySE(SE::Coin);
        const bool before = AdShowing();
        const int peak = Frame(s);
        if (before && AdShowing()) loudDuringAd = std::max(loudDuringAd, peak);
        ++adFrames;
    }
    EXPECT_GT(adFrames, 60 * 3) << "the simulated ad is on screen for seconds";
    EXPECT_EQ(loudDuringAd, 0) << "not a sample above silence while the ad is up";
    EXPECT_FALSE(sound->IsHeld());

    // Right after: the held cheer goes on, and a new effect sounds.
    EXPECT_GT(Frame(s), 500);
    for (int i = 0; i < 30; ++i) Frame(s);
    AudioManager::PlaySE(SE::Sale);
    int after = 0;
    for (int i = 0; i < 10; ++i) after = std::max(after, Frame(s));
    EXPECT_GT(after, 1000);
}

}  // namespace
