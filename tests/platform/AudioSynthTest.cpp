/*
 * Checks that Level turns an envelope into a height at a given time within a layer, and that
 * Finish turns the added tones and noise into a clip scaled to a requested peak.
 */
#include "platform/AudioSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using platform::AudioSynth;

TEST(AudioSynthTest, EnvelopesRiseSoftlyAndEndAtSilence) {
    const AudioSynth::Envelope sharp{0, 0, 0.05f};  // asks for no attack at all
    EXPECT_FLOAT_EQ(AudioSynth::Level(sharp, 0, 0.1f), 0);
    EXPECT_LT(AudioSynth::Level(sharp, 0.0005f, 0.1f), 0.2f) << "at least 2 ms of rise";
    // The requested attack of 0 is raised to kMinAttack, and the decay is timed from the end of
    // that rise.
    EXPECT_NEAR(AudioSynth::Level(sharp, AudioSynth::kMinAttack, 0.1f), 1, 1e-3f);
    EXPECT_NEAR(AudioSynth::Level(sharp, AudioSynth::kMinAttack + 0.05f, 0.1f), 0.001f, 1e-3f) << "60 dB down";
    const AudioSynth::Envelope held{0.01f, 1, 0};
    EXPECT_FLOAT_EQ(AudioSynth::Level(held, 0.5f, 1), 1);
    // This envelope holds throughout its second, yet one millisecond before the end the closing
    // fade has already brought it below 0.4.
    EXPECT_LT(AudioSynth::Level(held, 0.999f, 1), 0.4f) << "every layer fades at its end";
    EXPECT_FLOAT_EQ(AudioSynth::Level(held, 1, 1), 0);
}

TEST(AudioSynthTest, FinishScalesToThePeakAndTheSameRecipeGivesTheSameSamples) {
    auto make = [] {
        AudioSynth s(0.2f);
        s.Add(AudioSynth::Tone{0, 0.15f, 440, 880, AudioSynth::Wave::Square, 1, {0.004f, 0, 0.1f}});
        // The noise has to repeat exactly as well, or the two renders would differ.
        s.Add(AudioSynth::Noise{0.05f, 0.1f, 500, 4000, 0.5f, {0.002f, 0, 0.05f}, 7});
        return s.Finish("x", 0.4f);
    };
    auto a = make(), b = make();
    ASSERT_TRUE(a->samples);
    EXPECT_EQ(*a->samples, *b->samples);
    EXPECT_EQ(a->sampleRate, AudioSynth::kRate);
    EXPECT_NEAR(a->length, 0.2f, 1e-4f);
    float peak = 0;
    for (float v : *a->samples) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.4f, 1e-5f);
    EXPECT_EQ(a->samples->front(), 0.0f);
    EXPECT_EQ(a->samples->back(), 0.0f);
}

}  // namespace
