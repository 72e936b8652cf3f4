/*
 * Checks the text form of a recording both ways: what the writing functions produce, and what
 * Parse makes of that text, of a hand-edited script and of broken input. The text starts with a
 * format line and header lines of one key each, followed by the steps: frames with their step
 * time, touches, pauses and resumes. Parse turns the step lines into Steps in file order. On a bad
 * line it returns false with an error that starts with the line's number, and leaves Steps empty.
 */
#include "run/Recording.h"

#include <gtest/gtest.h>

#include <string>

using run::Recording;
using run::RecordingStep;

namespace {

const std::string kHeader =
    "quorvale-recording 1\nversion 0.1.0\nstage 00ff Stages/Stage1\ndata 1234\nseed 7\n"
    "clock 2026-12-23T09:00:00\nscreen 540x960\n";

TEST(RecordingTest, WhatIsWrittenReadsBackTheSame) {
    Recording r;
    r.Version = "0.1.0";
    r.StageHash = "00ff";
    r.StageName = "Stages/Stage1";
    r.DataHash = "1234";
    r.Seed = 42;
    r.Clock = "2026-12-23T09:00:00";
    r.ScreenWidth = 540;
    r.ScreenHeight = 960;
    r.Network = "offline";
    r.Autoplay = r.AdOverlay = r.PlayerClosesAds = true;
    r.OpenScreen = "Settings";
    r.NotificationIntent = R"({"type": "idle"})";
    // A save entry takes one line of the header, so the line break and the quotes inside the value
    // must be escaped and restored.
    r.Save["a key with spaces"] = std::string("line\nbreak \"quoted\"");
    r.Save["f"] = 0.1f;
    r.Save["i"] = int32_t{-5};
    // Steps a window gives: uneven and tiny frame times, positions off the picture, cancels.
    const float odd = 0.000143786f, window = 1.0f / 61.3f;
    const std::string text = r.HeaderText() + Recording::FramesLine(3, 1.0f / 60) +
                             Recording::TouchLine(0.05, platform::TouchPhase::Began, 12.25, -3.5) +
                             Recording::PauseLine(0.05, true) + Recording::FramesLine(1, odd) +
                             Recording::TouchLine(0.06, platform::TouchPhase::Canceled, 1e-7, 959.9999) +
                             Recording::PauseLine(0.06, false) + Recording::FramesLine(2, window);

    Recording back;
    std::string error;
    ASSERT_TRUE(back.Parse(text, error)) << error << "\n" << text;
    // Comparing the header texts covers the header fields in one go; Save is also compared
    // directly, value by value.
    EXPECT_EQ(back.HeaderText(), r.HeaderText());
    EXPECT_EQ(back.Save, r.Save);
    // Each line is one step, however many frames it covers: three frame lines, two touches, a
    // pause and a resume make 7, while the frames add up to 3 + 1 + 2 = 6.
    ASSERT_EQ(back.Steps.size(), 7u);
    EXPECT_EQ(back.FrameCount(), 6);
    EXPECT_EQ(back.Steps[0].dt, 1.0f / 60) << "a step reads back as the very float written";
    EXPECT_EQ(back.Steps[3].dt, odd);
    // Equal only if enough digits are written: 1/61.3 cut to 0.0163132 would read back as a
    // different float.
    EXPECT_EQ(back.Steps[6].dt, window);
    EXPECT_EQ(back.Steps[1].kind, RecordingStep::Kind::Touch);
    EXPECT_EQ(back.Steps[1].x, 12.25);
    EXPECT_EQ(back.Steps[1].y, -3.5);
    EXPECT_EQ(back.Steps[2].kind, RecordingStep::Kind::Pause);
    EXPECT_EQ(back.Steps[4].phase, platform::TouchPhase::Canceled);
    EXPECT_EQ(back.Steps[4].y, 959.9999);
    EXPECT_EQ(back.Steps[5].kind, RecordingStep::Kind::Resume);
    // A resting finger has no word of its own: it is written as a move.
    EXPECT_EQ(Recording::TouchLine(0.07, platform::TouchPhase::Stationary, 1, 2),
              Recording::TouchLine(0.07, platform::TouchPhase::Moved, 1, 2));
}

TEST(RecordingTest, ReadsAnInputScriptPastedBetweenFrames) {
    Recording r;
    std::string error;
    // A comment, a blank line, a tab between fields and a CRLF ending must all pass, and frame
    // without a count stands for one frame.
    ASSERT_TRUE(r.Parse(kHeader + "# the player taps\nframes 30 0.016666668\n0.5 start 540 960\n\n"
                                  "frame 0.016666668\n0.516667\tend 540 960\r\nframes 2 0.02\n",
                        error))
        << error;
    ASSERT_EQ(r.Steps.size(), 5u);
    // Skipped lines still count: seven of header, the comment on 8, the frames on 9, so the touch
    // is on 10.
    EXPECT_EQ(r.Steps[1].line, 10);
    EXPECT_EQ(r.FrameCount(), 33);
}

TEST(RecordingTest, NamesTheFirstBadLine) {
    // Only the start of the message is compared: the line number and what is wrong there.
    struct Case {
        std::string text;
        const char* prefix;
    };
    const std::string body = "frame 0.02\n";
    // Some rows are well formed but out of range, such as 30 February, a frame step of 1.5 or a
    // position of 1e9.
    for (const Case& c : {
             Case{"", "line 1: not a Quorvale recording"},
             Case{"0.5 start 1 1\n", "line 1: not a Quorvale recording"},
             Case{"quorvale-recording 2\n", "line 1: recording format '2'"},
             Case{"quorvale-recording 1\nversion 1\n" + body, "line 3: the header has no stage line"},
             Case{kHeader + "seed 8\n", "line 8: a second seed line"},
             Case{"quorvale-recording 1\nseed -1\n", "line 2: seed '-1'"},
             Case{"quorvale-recording 1\nclock 2026-02-30T09:00:00\n", "line 2: clock"},
             Case{"quorvale-recording 1\nscreen 0x10\n", "line 2: screen '0x10'"},
             Case{"quorvale-recording 1\nnetwork sometimes\n", "line 2: network"},
             Case{"quorvale-recording 1\nopen-screen Nowhere\n", "line 2: open-screen"},
             Case{"quorvale-recording 1\nnotification-intent {oops\n", "line 2: notification-intent"},
             Case{"quorvale-recording 1\nsave [\"int\",\"k\",1.5]\n", "line 2: save value of k"},
             Case{"quorvale-recording 1\nsave {}\n", "line 2: expected save"},
             Case{"quorvale-recording 1\nflavour mint\n", "line 2: 'flavour mint' is neither"},
             Case{kHeader + body + "seed 3\n", "line 9: 'seed' after the first frame"},
             Case{kHeader + "frame\n", "line 8: expected 'frame STEP'"},
             Case{kHeader + "frames 0 0.02\n", "line 8: frame count '0'"},
             Case{kHeader + "frames 2 nan\n", "line 8: frame step 'nan'"},
             Case{kHeader + "frame 1.5\n", "line 8: frame step '1.5'"},
             Case{kHeader + body + "0.5 tap 1 1\n", "line 9: phase 'tap'"},
             Case{kHeader + body + "0.5 start 1 y\n", "line 9: position"},
             Case{kHeader + body + "0.5 start 1 1e9\n", "line 9: position"},
             Case{kHeader + body + "-1 pause\n", "line 9: time '-1'"},
             Case{kHeader + body + "0.5 start 1\n", "line 9: expected 'seconds"},
         }) {
        Recording r;
        std::string error;
        EXPECT_FALSE(r.Parse(c.text, error)) << c.text;
        EXPECT_TRUE(error.starts_with(c.prefix)) << "got: " << error << "\nwanted: " << c.prefix;
        // Holds also for the rows whose first frame was good: a failed parse keeps none of the
        // steps it had read.
        EXPECT_TRUE(r.Steps.empty());
    }
}

}  // namespace
