/*
 * Renders short clips through the mixer into a plain buffer and checks the resulting samples. A
 * test creates a voice, starts a clip on it and then pulls audio with Mix; the voice's time moves
 * on as frames are mixed, so the amount mixed serves as the clock. Clicks are looked for as large
 * steps between neighbouring samples, and loudness is read from the peak.
 */
#include "platform/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using platform::AudioClip;
using platform::AudioMixer;

// A clip of `seconds` holding one constant value (or a sine of `hz`).
std::shared_ptr<AudioClip> Clip(float seconds, float value, float hz = 0) {
    // The sample count follows from the same `seconds` that the clip gets as its length, so the
    // two agree.
    auto samples = std::make_shared<std::vector<float>>(static_cast<size_t>(seconds * AudioMixer::kRate));
    for (size_t i = 0; i < samples->size(); ++i)
        (*samples)[i] = hz > 0 ? value * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / AudioMixer::kRate)
                               : value;
    auto clip = std::make_shared<AudioClip>("test", seconds);
    clip->samples = samples;
    return clip;
}

// Mixes `seconds` and returns the left channel.
std::vector<int16_t> Mix(AudioMixer& m, double seconds) {
    const size_t n = static_cast<size_t>(seconds * AudioMixer::kRate);
    // Frames are interleaved as left, right, so n frames need 2n values, while Mix is told the
    // number of frames.
    std::vector<int16_t> out(n * 2);
    m.Mix(out.data(), n);
    std::vector<int16_t> left(n);
    for (size_t i = 0; i < n; ++i) {
        left[i] = out[2 * i];
        EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "mono effects sit in the middle";
    }
    return left;
}

int Peak(const std::vector<int16_t>& v) {
    int p = 0;
    // Taken as an int, in which the magnitude of -32768 fits; an empty block gives 0.
    for (int16_t s : v) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

// The largest step between neighbouring samples: a click is a big one.
int LargestStep(const std::vector<int16_t>& v) {
    int step = 0;
    // The subtraction is done in int, so a jump from -32768 to 32767 does not overflow. Starting
    // at 1 also lets an empty block give 0.
    for (size_t i = 1; i < v.size(); ++i) step = std::max(step, std::abs(v[i] - v[i - 1]));
    return step;
}

TEST(AudioMixerTest, AVoicePlaysItsClipAtItsVolumeAndEndsByItself) {
    AudioMixer m;
    auto v = m.CreateVoice();
    // The clip object is gone after this statement, so the voice must keep its own hold on the
    // samples to go on playing.
    m.Play(v, *Clip(0.1f, 0.5f), false, 0.5f, 0);
    const auto out = Mix(m, 0.05);
    // Past the 2 ms ramp, 0.5 × 0.5 × the master gain.
    EXPECT_NEAR(out[1000], 0.25f * AudioMixer::kMasterGain * 32767, 2);
    EXPECT_LT(out[0], 100) << "starts softly, not at full level";
    EXPECT_TRUE(m.IsPlaying(v));
    EXPECT_NEAR(m.Time(v), 0.05f, 1e-4f);
    // Together with the first block this makes 0.11 s, just past the end of the 0.1 s clip.
    Mix(m, 0.06);
    EXPECT_FALSE(m.IsPlaying(v));
    EXPECT_EQ(Peak(Mix(m, 0.01)), 0);
}

TEST(AudioMixerTest, LoopingPitchAndPositionFollowTheirSettings) {
    AudioMixer m;
    auto v = m.CreateVoice();
    m.Play(v, *Clip(0.1f, 0.3f), true, 1, 0.05f);
    EXPECT_NEAR(m.Time(v), 0.05f, 1e-4f) << "starts where asked";
    Mix(m, 0.3);
    EXPECT_TRUE(m.IsPlaying(v)) << "a loop goes on";
    EXPECT_NEAR(m.Time(v), 0.05f, 1e-3f) << "three laps later, the same place";
    // At pitch 2, 0.02 s of output covers 0.04 s of the clip: 0.05 becomes 0.09, still short of
    // the wrap at 0.1.
    m.SetPitch(v, 2);
    Mix(m, 0.02);
    EXPECT_NEAR(m.Time(v), 0.09f, 2e-3f) << "twice as fast";
}

TEST(AudioMixerTest, PauseHoldsThePositionAndNeitherPauseNorResumeClicks) {
    AudioMixer m;
    auto v = m.CreateVoice();
    m.Play(v, *Clip(2, 0.8f, 440), false, 1, 0);
    auto before = Mix(m, 0.5);
    m.Pause(v);
    EXPECT_TRUE(m.IsPaused(v));
    const float at = m.Time(v);
    auto paused = Mix(m, 0.5);
    EXPECT_FLOAT_EQ(m.Time(v), at);
    // The fade may fill the start of the paused block, so its first 200 samples, about 4 ms, are
    // left out.
    EXPECT_EQ(Peak(std::vector<int16_t>(paused.begin() + 200, paused.end())), 0) << "silent past the fade";
    m.Resume(v);
    auto after = Mix(m, 0.5);
    EXPECT_NEAR(m.Time(v), at + 0.5f, 1e-3f);
    // A 440 Hz sine at this level moves at most ~1,600 a sample; a cut would jump by ~20,000.
    std::vector<int16_t> all = before;
    // The blocks are joined so that the seams between playing, paused and resumed are measured
    // too.
    all.insert(all.end(), paused.begin(), paused.end());
    all.insert(all.end(), after.begin(), after.end());
    EXPECT_LT(LargestStep(all), 2000);
}

TEST(AudioMixerTest, RestartingAClipFadesTheOldSoundUnderTheNewOne) {
    AudioMixer m;
    auto v = m.CreateVoice();
    auto clip = Clip(1, 0.8f, 300);
    m.Play(v, *clip, false, 1, 0);
    // 0.0123 s of a 300 Hz sine is 3.69 cycles, so the restart falls far from a zero crossing,
    // where a hard cut would show as a large step.
    auto first = Mix(m, 0.0123);
    m.Play(v, *clip, false, 1, 0);  // the same player again, mid-sound
    auto second = Mix(m, 0.05);
    std::vector<int16_t> all = first;
    all.insert(all.end(), second.begin(), second.end());
    EXPECT_LT(LargestStep(all), 1800);
    m.Stop(v);
    // Stop ends through a fade as well, which must be over within this 10 ms block.
    auto stopped = Mix(m, 0.01);
    EXPECT_LT(LargestStep(stopped), 1800);
    EXPECT_EQ(stopped.back(), 0);
}

TEST(AudioMixerTest, ManyLoudVoicesStayUnderFullScale) {
    AudioMixer m;
    for (int i = 0; i < 30; ++i) {
        auto v = m.CreateVoice();
        // Thirty equal sines in step add up to 30 × 2.3 = 69 times full level before the master
        // gain, so the limiter has to do the work.
        m.Play(v, *Clip(0.2f, 1.0f, 100), false, 2.3f, 0);  // the loudest listed base volume
    }
    const auto out = Mix(m, 0.1);
    EXPECT_GT(Peak(out), 28000) << "loud";
    EXPECT_LE(Peak(out), static_cast<int>(AudioMixer::kCeiling * 32767) + 1) << "but never clipped";
    EXPECT_FLOAT_EQ(AudioMixer::Limit(0.5f), 0.5f) << "quiet sums pass untouched";
    EXPECT_LT(AudioMixer::Limit(1000.0f), AudioMixer::kCeiling + 1e-6f);
    EXPECT_GT(AudioMixer::Limit(-1000.0f), -AudioMixer::kCeiling - 1e-6f);
}

TEST(AudioMixerTest, FramesOfASixtiethAddUpToTheSampleRate) {
    AudioMixer m;
    size_t total = 0;
    // The fraction left from each call has to carry over: losing up to one frame a call could add
    // up to 600 over these ten seconds.
    for (int i = 0; i < 600; ++i) total += m.FramesFor(1.0f / 60.0f);
    EXPECT_NEAR(static_cast<double>(total), 10.0 * AudioMixer::kRate, 1.0);
    AudioMixer odd;
    total = 0;
    // At 48,000 frames a second, 0.007 s is 336 frames, so a thousand calls make 336,000.
    for (int i = 0; i < 1000; ++i) total += odd.FramesFor(0.007);
    EXPECT_EQ(total, 336000u);
}

TEST(AudioMixerTest, AClipWithoutSamplesKeepsItsLengthInSilence) {
    AudioMixer m;
    auto v = m.CreateVoice();
    // Without samples the stated length of 1 s alone drives the voice, which 0.5 s and then 0.6 s
    // of mixing run past.
    m.Play(v, AudioClip("theme", 1), false, 1, 0);
    EXPECT_EQ(Peak(Mix(m, 0.5)), 0);
    EXPECT_TRUE(m.IsPlaying(v));
    EXPECT_NEAR(m.Time(v), 0.5f, 1e-4f);
    Mix(m, 0.6);
    EXPECT_FALSE(m.IsPlaying(v));
}

}  // namespace
