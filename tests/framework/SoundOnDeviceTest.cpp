// The sound service on the OpenAL back end, with a fake device that records what it is asked:
// music paused and resumed around an advertisement, the linear fade, replay from the kept time,
// the sound switch, and a device that is missing or goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/SoundManager.h"
#include "platform/FakeAlDevice.h"
#include "platform/Log.h"
#include "platform/OpenAlAudio.h"
#include "platform/Time.h"
#include "sound/AudioManager.h"
#include "sound/SoundEffects.h"
#include "support/HeadlessWorld.h"

namespace {

using testing_support::FakeAlDevice;

class SoundOnDeviceTest : public testing_support::HeadlessWorld {
  protected:
    SoundOnDeviceTest() {
        platform::Debug::SetCapture(true);
        AudioManager::ResetState();
        auto device = std::make_unique<FakeAlDevice>(shared);
        fake = device.get();
        audio = std::make_unique<platform::OpenAlAudio>(std::move(device));
    }
    ~SoundOnDeviceTest() override {
        engine.DestroyAll();
        AudioManager::ResetState();
        platform::Time::setTimeScale(1);
        platform::AudioBackend::Install(nullptr);
        platform::Debug::SetCapture(false);
        platform::Debug::ClearCaptured();
    }

    // Opens the device and the sound service on it, with two minute-long songs.
    void Start() {
        ASSERT_TRUE(audio->Open());
        platform::AudioBackend::Install(audio.get());
        sound = Make("sound")->AddComponent<SoundManager>();
        for (const char* name : {"A", "B"})
            sound->AddAudioClip(SoundManager::ClipScope::RunLong, name,
                                std::make_shared<platform::AudioClip>(platform::AudioClip{name, 60}));
    }
    // Frames of game, with the device's clock moving along.
    void Play(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            fake->Advance(1.0 / 60.0);
        }
    }
    // The calls made since `from`, and whether one of them is `line`.
    std::vector<std::string> CallsSince(size_t from) const {
        return {shared.calls.begin() + static_cast<std::ptrdiff_t>(from), shared.calls.end()};
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& line) {
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
    static int WarningLines() {
        int n = 0;
        for (const auto& l : platform::Debug::Captured())
            if (l.level == platform::LogLevel::Warning) ++n;
        return n;
    }
    FakeAlDevice::Shared shared;
    FakeAlDevice* fake = nullptr;
    std::unique_ptr<platform::OpenAlAudio> audio;
    SoundManager* sound = nullptr;
};

TEST_F(SoundOnDeviceTest, AnAdvertisementPausesTheMusicWhichResumesAtTheSamePosition) {
    Start();
    sound->PlayBGM("A");
    Play(2);
    const float before = sound->MusicPlayer()->time();
    EXPECT_NEAR(before, 2.0f, 0.05f);

    const size_t mark = shared.calls.size();
    sound->PauseSound();
    EXPECT_TRUE(sound->MusicPlayer()->isPaused());
    Play(5);  // the advertisement
    EXPECT_FLOAT_EQ(sound->MusicPlayer()->time(), before) << "paused music does not move";
    sound->UnPauseSound();
    EXPECT_TRUE(sound->MusicPlayer()->isPlaying());
    EXPECT_FLOAT_EQ(sound->MusicPlayer()->time(), before);

    // Paused and played again on its source: neither stopped nor moved by an offset.
    const std::vector<std::string> calls = CallsSince(mark);
    int pauses = 0, plays = 0;
    for (const auto& c : calls) {
        EXPECT_EQ(c.rfind("stop", 0), std::string::npos) << c;
        EXPECT_EQ(c.rfind("offset", 0), std::string::npos) << c;
        if (c.rfind("pause", 0) == 0) ++pauses;
        if (c.rfind("play", 0) == 0) ++plays;
    }
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(plays, 1);
}

TEST_F(SoundOnDeviceTest, AFadeOfOneSecondLowersTheGainLinearlyThenTheNextMusicStartsAtFullVolume) {
    Start();
    sound->PlayBGM("A");
    Play(0.5f);
    platform::Time::setTimeScale(0);  // an unscaled fade: the game clock may stand still
    sound->PlayBGM("B", 1.0f);
    const float full = 0.7f;
    std::vector<float> gains;
    for (int i = 0; i < 4; ++i) {
        Play(0.25f);
        gains.push_back(sound->MusicPlayer()->volume());
    }
    // After 0.25, 0.5 and 0.75 s: three quarters, half, a quarter; then B at full volume.
    EXPECT_NEAR(gains[0], full * 0.75f, 0.02f);
    EXPECT_NEAR(gains[1], full * 0.5f, 0.02f);
    EXPECT_NEAR(gains[2], full * 0.25f, 0.02f);
    Play(0.05f);
    ASSERT_NE(sound->MusicPlayer()->clip, nullptr);
    EXPECT_EQ(sound->MusicPlayer()->clip->name, "B");
    EXPECT_TRUE(sound->MusicPlayer()->isPlaying());
    EXPECT_FLOAT_EQ(sound->MusicPlayer()->volume(), full);
    // The device heard the same: gains falling step by step, then the full gain and a play.
    std::vector<float> sent;
    for (const auto& c : shared.calls)
        if (c.rfind("gain ", 0) == 0) sent.push_back(std::stof(c.substr(c.rfind(' ') + 1)));
    // A's full gain, the fade's falling gains, then B's full gain.
    auto fadeStart = std::find_if(sent.begin(), sent.end(), [&](float g) { return g < full - 1e-4f; });
    auto fadeEnd = std::find_if(fadeStart, sent.end(), [&](float g) { return g >= full - 1e-4f; });
    ASSERT_GE(fadeEnd - fadeStart, 50) << "about one gain a frame for a second";
    EXPECT_TRUE(std::is_sorted(fadeStart, fadeEnd, std::greater<float>()));
    EXPECT_LT(*(fadeEnd - 1), full * 0.05f);
    EXPECT_FLOAT_EQ(sent.back(), full);
    EXPECT_EQ(shared.calls.back().rfind("play", 0), 0u);
}

TEST_F(SoundOnDeviceTest, ReplayingFromTheKeptTimeStartsTheSourceThere) {
    Start();
    sound->PlayBGM("A");
    Play(3);
    sound->PlayBGM("B");
    Play(1);
    const size_t mark = shared.calls.size();
    sound->PlayBGM("A", 0, true);
    EXPECT_NEAR(sound->MusicPlayer()->time(), 3.0f, 0.05f);
    const std::vector<std::string> calls = CallsSince(mark);
    auto offset = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("offset", 0) == 0; });
    auto play = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("play", 0) == 0; });
    ASSERT_NE(offset, calls.end());
    ASSERT_NE(play, calls.end());
    EXPECT_LT(offset, play) << "the position is set before the source plays";
    EXPECT_NEAR(std::stof(offset->substr(offset->rfind(' ') + 1)), 3.0f, 0.05f);
}

TEST_F(SoundOnDeviceTest, TheSoundSwitchPausesTheDuplicateFreePlayersAndPlaysTheSameOneAgain) {
    Start();
    Make("audio")->AddComponent<AudioManager>();
    // A channel with a clip, so that its plays reach the device (the BGM channel has none).
    sound->AddAudioClip(SoundManager::ClipScope::RunLong, AudioManager::CreateSEPath(SE::Coin),
                        SoundEffects::Clip(SE::Coin));
    platform::AudioSource* player = AudioManager::NotDuplicatePlay(SE::Coin);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isPlaying());
    const int sources = shared.sourcesMade;

    AudioManager::IsActiveSE = false;  // switched off
    AudioManager::StopAllNotDuplicatePlay();
    EXPECT_TRUE(player->isPaused());
    AudioManager::IsActiveSE = true;  // and on again
    EXPECT_EQ(AudioManager::NotDuplicatePlay(SE::Coin), player);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(AudioManager::PoolSize(SE::Coin), 1u);
    EXPECT_EQ(shared.sourcesMade, sources) << "no new player, no new source";
}

TEST_F(SoundOnDeviceTest, EffectsHeldByAnAdvertisementNeitherSoundNorStartUntilItEnds) {
    Start();
    Make("audio")->AddComponent<AudioManager>();
    SoundEffects::RegisterAll(*sound);
    Make("host")->AddComponent<platform::Component>()->StartCoroutine(AudioManager::Init(SoundEffects::List()));
    ASSERT_TRUE(AudioManager::IsInitialized());

    AudioManager::PlaySE(SE::Sale);
    platform::AudioSource* sale = sound->UniqueSEPlayer("Sound/SE/Sale");
    ASSERT_TRUE(sale->isPlaying());
    Play(0.1f);
    sound->PauseSound();
    EXPECT_TRUE(sale->isPaused()) << "a sounding effect is held, not only the music";
    AudioManager::PlaySE(SE::Unlock);
    EXPECT_FALSE(sound->UniqueSEPlayer("Sound/SE/Unlock")->isPlaying()) << "nothing new starts";
    sound->UnPauseSound();
    EXPECT_TRUE(sale->isPlaying());
    EXPECT_NEAR(sale->time(), 0.1f, 0.02f);

    // The background holds too, and an advertisement ending meanwhile does not let it go.
    sound->OnApplicationPause(true);
    sound->PauseSound();
    sound->UnPauseSound();
    EXPECT_TRUE(sale->isPaused());
    sound->OnApplicationPause(false);
    EXPECT_TRUE(sale->isPlaying());
}

TEST_F(SoundOnDeviceTest, NoDeviceIsOneLogLineAndTheGamePlaysOnInSilence) {
    shared.opens = false;
    EXPECT_FALSE(audio->Open());
    EXPECT_EQ(WarningLines(), 1);
    EXPECT_TRUE(platform::Debug::Contains("No audio device", platform::LogLevel::Warning));
    // The caller keeps the silent back end; the service works on it as ever.
    sound = Make("sound")->AddComponent<SoundManager>();
    sound->AddAudioClip(SoundManager::ClipScope::RunLong, "A",
                        std::make_shared<platform::AudioClip>(platform::AudioClip{"A", 60}));
    sound->PlayBGM("A");
    Play(1);
    EXPECT_TRUE(sound->MusicPlayer()->isPlaying());
    EXPECT_EQ(shared.sourcesMade, 0);
}

TEST_F(SoundOnDeviceTest, ADeviceThatGoesAwayIsOneLogLineThenSilence) {
    Start();
    sound->PlayBGM("A");
    Play(1);
    EXPECT_TRUE(audio->Update());
    shared.connected = false;  // unplugged
    EXPECT_FALSE(audio->Update());
    EXPECT_FALSE(audio->Update());
    EXPECT_EQ(WarningLines(), 1);
    EXPECT_TRUE(platform::Debug::Contains("went away", platform::LogLevel::Warning));
    // The front end goes on with the silent back end: players start over there, the device
    // hears nothing more.
    platform::AudioBackend::Install(nullptr);
    const size_t mark = shared.calls.size();
    sound->PlayBGM("B");
    Play(1);
    sound->PauseSound();
    sound->UnPauseSound();
    EXPECT_TRUE(sound->MusicPlayer()->isPlaying());
    EXPECT_TRUE(CallsSince(mark).empty());
}

}  // namespace
