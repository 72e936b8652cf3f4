/*
 * Drives the touch script from text to touches. Parse turns lines of time, phase and position into
 * events or names the first line it rejects, and Feed hands due events to Input, whose frames then
 * show them as touches. Input's state is shared across tests, so the test that feeds it resets it
 * at both ends.
 */
#include "platform/TouchScript.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Input.h"

using platform::Input;
using platform::TouchPhase;
using platform::TouchScript;

namespace {

TEST(TouchScriptTest, ReadsLinesAndTurnsYUp) {
    TouchScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# a drag\n\n0.5 start 540 1500\n0.6\tmove 640 1500\r\n1.25 end 640 0\n", error))
        << error;
    ASSERT_EQ(script.Events().size(), 3u);
    EXPECT_DOUBLE_EQ(script.Events()[0].time, 0.5);
    EXPECT_EQ(script.Events()[1].phase, TouchPhase::Moved);
    // Scripts count y down from the top and events count it up from the bottom: 1920 - 1500 = 420.
    EXPECT_FLOAT_EQ(script.Events()[0].position.y, 420);
    EXPECT_FLOAT_EQ(script.Events()[2].position.y, 1920);
    EXPECT_EQ(script.Events()[2].line, 5);

    // A second Parse replaces the earlier events, and the given screen size sets the flip: 400 -
    // 100 = 300.
    ASSERT_TRUE(script.Parse("0 start 10 100\n", error, 200, 400)) << error;
    EXPECT_FLOAT_EQ(script.Events()[0].position.y, 300);
}

TEST(TouchScriptTest, NamesTheFirstBadLine) {
    struct Case {
        const char* text;
        const char* prefix;
    };
    for (Case c : {
             Case{"0 start 1 1\nbogus\n", "line 2: expected"},
             Case{"0 tap 1 1\n", "line 1: phase 'tap'"},
             // A recording's word, not a script's.
             Case{"0 start 1 1\n1 cancel 1 1\n", "line 2: phase 'cancel'"},
             Case{"x start 1 1\n", "line 1: time 'x'"},
             Case{"-1 start 1 1\n", "line 1: time '-1'"},
             Case{"nan start 1 1\n", "line 1: time 'nan'"},
             Case{"0 start 1 1e\n", "line 1: position"},
             Case{"0 start 1 1 7\n", "line 1: expected"},
             Case{"0 start 1081 10\n", "line 1: position 1081 10 lies outside the 1080 x 1920 screen"},
             Case{"1 start 1 1\n0.5 end 1 1\n", "line 2: time 0.5 is before"},
             Case{"\n0 move 1 1\n", "line 2: move without a start"},
             Case{"0 start 1 1\n1 start 1 1\n", "line 2: start while"},
         }) {
        TouchScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        // rfind with start 0 can match only at the front, so this is a prefix check.
        EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << "got: " << error;
        EXPECT_TRUE(script.Events().empty());
    }
}

TEST(TouchScriptTest, FeedsEachEventInItsFrameAndNeverMergesAPressOrALift) {
    Input::Reset();
    TouchScript script;
    std::string error;
    ASSERT_TRUE(
        script.Parse("0.02 start 100 100\n0.02 move 200 100\n0.02 end 200 100\n0.5 start 5 5\n", error));
    // Feed comes before BeginFrame so that an event due at t shows in that same frame.
    auto frame = [&](double t) {
        script.Feed(t);
        Input::BeginFrame();
    };
    frame(0.01);
    EXPECT_EQ(Input::touchCount(), 0) << "not due yet";
    frame(0.02);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100);
    // Nothing new falls due here: the move and lift of 0.02 were held back so that the press had a
    // frame of its own.
    frame(0.03);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "the move and the lift land together";
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 200);
    frame(0.04);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(script.Finished());
    frame(0.5);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(script.Finished());
    Input::Reset();
}

}  // namespace
