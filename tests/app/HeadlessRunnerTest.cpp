/*
 * Checks, by running the program and reading its output and status, that a headless run lasts as
 * long as asked and that bad values are refused.
 */
#include <gtest/gtest.h>

#include "support/RunProgram.h"

using testing_support::RunGame;

TEST(HeadlessRunnerTest, RunsTheRequestedFramesOrSeconds) {
    auto byFrames = RunGame("--headless --frames 30 --dt 0.02");
    EXPECT_EQ(byFrames.status, 0);
    EXPECT_NE(byFrames.out.find("30 frames, 0.600 s"), std::string::npos) << byFrames.out;

    // No --dt here: 90 frames for 1.5 s means a default step of 1/60 s.
    auto bySeconds = RunGame("--headless --seconds 1.5 --seed 7");
    EXPECT_EQ(bySeconds.status, 0);
    EXPECT_NE(bySeconds.out.find("90 frames, 1.500 s of game time, seed 7"), std::string::npos)
        << bySeconds.out;
}

TEST(HeadlessRunnerTest, RejectsBadValuesWithStatusTwo) {
    for (const char* bad : {"--frames -1", "--frames 1x", "--seconds nan", "--dt 0", "--seed", "--what",
                            "--online --offline", "--open-screen Nowhere"}) {
        EXPECT_EQ(RunGame(std::string("--headless ") + bad).status, 2) << bad;
    }
}
