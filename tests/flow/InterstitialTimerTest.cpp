/*
 * Plays whole game sessions and counts how many interstitials are requested in the two minutes
 * after a retry. Both ways of starting again are tried, each in a session and data folder of its
 * own, and both must give the same count. The helpers advance the session at 60 ticks a second and
 * feed touches through the input queue.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/GameController.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Ping.h"
#include "platform/Ref.h"
#include "platform/TempDir.h"
#include "platform/Time.h"
#include "run/GameSession.h"
#include "shop/StageBase.h"
#include "support/ReachableNetwork.h"
#include "telemetry/IVideoAds.h"
#include "telemetry/NetworkCheck.h"

namespace {

class InterstitialTimerTest : public ::testing::Test {
  protected:
    InterstitialTimerTest() {
        platform::Debug::SetCapture(true);
        testing_support::UseReachableNetwork();
    }
    ~InterstitialTimerTest() override {
        NetworkCheck::ResetState();
        platform::Debug::SetCapture(false);
        platform::Debug::ClearCaptured();
    }

    // Measures game time, not ticks, so a stretch with the clock stopped does not use up the
    // seconds. The clock must start again at some point or the loop would not end.
    static void Run(GameSession& s, double seconds) {
        const double end = platform::Time::timeAsDouble() + seconds;
        while (platform::Time::timeAsDouble() < end) s.Tick(1.0f / 60.0f);
    }
    // Counts ticks instead, so it ends even with a stopped clock: 10 s means at most 600 ticks.
    static bool RunUntil(GameSession& s, GameState state, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (GameController::Inst() && GameController::Inst()->Current() == state) return true;
            s.Tick(1.0f / 60.0f);
        }
        return false;
    }
    // A touch on the shop, away from the buttons.
    static void TapShop(GameSession& s) {
        platform::Input::QueuePointer(platform::TouchPhase::Began, {540, 1200});
        Run(s, 0.05);
        platform::Input::QueuePointer(platform::TouchPhase::Ended, {540, 1200});
        Run(s, 0.05);
    }
};

// The stage asks for an interstitial once a minute of game time, however the play was begun
// again: the title's retry reloads the scene and builds a new stage; the retry after a failed
// play starts the same stage up once more.
TEST_F(InterstitialTimerTest, ARetryThenTwoMinutesOfPlayAskForTwoInterstitials) {
    enum class Retry { SceneReload, Restart };
    for (Retry retry : {Retry::SceneReload, Retry::Restart}) {
        SCOPED_TRACE(retry == Retry::SceneReload ? "scene reload" : "restart");
        // Declared before the session, so the folder is removed only after the session has been
        // destroyed.
        TempDir dir;
        run::SessionOptions o;
        o.DataDir = dir.Path();
        o.Seed = 5;
        o.ClockStart = 1798102800;
        GameSession s(o);
        std::string error;
        ASSERT_TRUE(s.Start(error)) << error;
        ASSERT_TRUE(RunUntil(s, GameState::Title, 10));
        TapShop(s);
        ASSERT_TRUE(RunUntil(s, GameState::Play, 1));
        Run(s, 20);

        // A handle that turns false when the stage is destroyed, which tells a rebuilt stage from
        // one that was kept.
        platform::Ref<StageBase> before = s.Stage();
        if (retry == Retry::SceneReload)
            GameController::Inst()->ChangeSceneProcess();
        else
            GameController::Inst()->State.Change(GameState::Reset);
        s.Tick(1.0f / 60.0f);
        ASSERT_TRUE(RunUntil(s, GameState::Title, 10));
        EXPECT_EQ(static_cast<bool>(before), retry == Retry::Restart) << "the stage was kept or rebuilt";
        TapShop(s);
        ASSERT_TRUE(RunUntil(s, GameState::Play, 1));

        // The counter is static and carries on across both sessions, so only the difference
        // counts.
        const int requests = IVideoAds::InterstitialRequests;
        Run(s, 120);
        // A timer left from before the retry, running beside the new one, would push this past
        // two.
        EXPECT_EQ(IVideoAds::InterstitialRequests - requests, 2);
    }
}

}  // namespace
