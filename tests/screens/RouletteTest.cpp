/*
 * Checks the swinging needle that picks a coin multiplier, in RatioRoulette itself and in
 * Roulette, which adds the coin texts. The needle follows e = sin t, turned by e × 30 degrees, and
 * the size of e selects the band of 5, 3 or 2. The tests build the views by hand, step the clock
 * and compare angle, band and the vibrations caught by a fake. Starting resets the needle to the
 * centre, and stopping freezes it where it is.
 */
#include <cmath>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "screens/RatioRoulette.h"
#include "screens/Roulette.h"
#include "support/FakeServices.h"
#include "support/HeadlessWorld.h"

namespace {

class RouletteTest : public testing_support::HeadlessWorld {
  protected:
    // The components are destroyed here, while the haptics fake is still installed; the members go
    // only after this body.
    ~RouletteTest() override { engine.DestroyAll(); }
    // The needle's angle about the view axis, signed.
    static float Angle(platform::Transform* t) {
        // A turn by a about the z axis has z = sin(a/2) and w = cos(a/2), so twice their
        // arctangent gives a back. For 30 degrees, that is sin 15° and cos 15°.
        const platform::Quaternion q = t->localRotation();
        return 2 * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
    }
    RatioRouletteView MakeView(bool withStopButton) {
        RatioRouletteView v;
        v._arrowRotateCenter = Make("pivot")->transform();
        if (withStopButton) v._stopButton = Make("stop")->AddComponent<platform::ui::Button>();
        return v;
    }

    testing_support::RecordingHaptics haptics;
    testing_support::ScopedService<platform::IHaptics> hapticsInstalled{&haptics};
    std::vector<std::pair<int, int>>& vibrations = haptics.vibrations;
};

TEST_F(RouletteTest, TheNeedlesBandsGiveTheirMultipliers) {
    // The sign of e does not matter. The inner edge belongs to the outer band, as 0.159 gives 5
    // but 0.16 gives 3; the next edge lies between 0.46 and 0.47.
    struct Case {
        float e, ratio;
    } cases[] = {{0, 5},     {0.1f, 5},  {-0.1f, 5}, {0.159f, 5}, {0.16f, 3}, {-0.16f, 3},
                 {-0.3f, 3}, {0.46f, 3}, {0.47f, 2}, {-0.47f, 2}, {0.9f, 2},  {-1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e);
        EXPECT_EQ(RatioRoulette::EvaluateRatio(c.e), c.ratio);
    }
}

TEST_F(RouletteTest, PlusTextDropsTheDecimalsOfWholeNumbers) {
    EXPECT_EQ(Roulette::PlusText(1), "+1");
    EXPECT_EQ(Roulette::PlusText(35), "+35");
    EXPECT_EQ(Roulette::PlusText(2.5f), "+2.5");
}

TEST_F(RouletteTest, TheNeedleStartsInTheCentreAndSwingsBySinusAtItsSpeed) {
    for (float speed : {1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        vibrations.clear();
        auto* r = Make("roulette")->AddComponent<RatioRoulette>();
        r->_view = MakeView(true);
        r->SetSpeedRatio(speed);
        r->StartRoulette(nullptr);
        EXPECT_EQ(r->NowArrowRatio, 5);
        EXPECT_NEAR(Angle(r->_view._arrowRotateCenter.get()), 0, 1e-4);

        // t = 1.5: e = sin 1.5, past both band edges on the way out.
        StepFrames(static_cast<int>(std::lround(90 / speed)));
        EXPECT_NEAR(r->ElapsedTime(), 1.5f, 1e-3);
        EXPECT_NEAR(Angle(r->_view._arrowRotateCenter.get()), std::sin(1.5f) * 30, 0.05);
        EXPECT_EQ(r->NowArrowRatio, 2);
        // One vibration per change of band: 5 to 3, then 3 to 2. The swing back below crosses four
        // more edges, which makes 6.
        const std::vector<std::pair<int, int>> twoBuzzes{{10, 1519}, {10, 1519}};
        EXPECT_EQ(vibrations, twoBuzzes);

        // Swinging back through the centre to the far side: 2 → 3 → 5 → 3 → 2.
        StepSeconds(3.14159f / speed);
        EXPECT_LT(Angle(r->_view._arrowRotateCenter.get()), -25);
        EXPECT_EQ(vibrations.size(), 6u);
        r->Stop();
    }
}

TEST_F(RouletteTest, TheStopButtonHandsOverTheMultiplierOnceAndFreezesTheNeedle) {
    auto* r = Make("roulette")->AddComponent<RatioRoulette>();
    r->_view = MakeView(true);
    std::vector<float> stopped;
    r->StartRoulette([&stopped](float ratio) { stopped.push_back(ratio); });
    StepSeconds(0.3f);  // e = sin 0.3 ≈ 0.30: the 3 band
    ASSERT_TRUE(r->_view._stopButton->Click());
    EXPECT_EQ(stopped, std::vector<float>{3});
    EXPECT_FALSE(r->IsRunning());

    const float angle = Angle(r->_view._arrowRotateCenter.get());
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Angle(r->_view._arrowRotateCenter.get()), angle);
    // The roulette is no longer running, so a second click must not hand over a multiplier again.
    r->_view._stopButton->Click();
    EXPECT_EQ(stopped.size(), 1u);

    // Starting again starts from the centre.
    r->StartRoulette(nullptr);
    EXPECT_EQ(r->NowArrowRatio, 5);
    EXPECT_FLOAT_EQ(r->ElapsedTime(), 0);
}

TEST_F(RouletteTest, TheNeedleHoldsWhileTheGameClockIsPaused) {
    auto* r = Make("roulette")->AddComponent<RatioRoulette>();
    r->_view = MakeView(false);
    r->StartRoulette(nullptr);
    StepSeconds(0.2f);
    platform::Time::setTimeScale(0);
    const float t = r->ElapsedTime();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(r->ElapsedTime(), t);
    // The time scale is global and would stop the clock for later tests. The check above is an
    // EXPECT, so this line is reached even when it fails.
    platform::Time::setTimeScale(1);
}

TEST_F(RouletteTest, TheFailRouletteShowsTheBaseAndTheMultipliedCoinsEveryFrame) {
    auto* r = Make("roulette")->AddComponent<Roulette>();
    r->_view = MakeView(false);
    r->_baseCoinText = Make("base")->AddComponent<platform::ui::Text>();
    r->_adCoinView = Make("ad")->AddComponent<platform::ui::Text>();
    // The argument is the base: 7 × 5 = 35 in the centre, and 7 × 3 = 21 once the needle is in the
    // next band.
    r->StartRoulette(7);
    EXPECT_EQ(r->_baseCoinText->text, "+7");
    EXPECT_EQ(r->_adCoinView->text, "+35");

    StepSeconds(0.3f);
    EXPECT_EQ(r->NowArrowRatio(), 3);
    EXPECT_EQ(r->_adCoinView->text, "+21");
    EXPECT_EQ(vibrations.size(), 1u);

    // Stop returns the multiplier under the needle. The text and the angle of about 8.9 degrees
    // must then hold while time goes on.
    EXPECT_EQ(r->Stop(), 3);
    StepSeconds(0.5f);
    EXPECT_EQ(r->_adCoinView->text, "+21");
    EXPECT_NEAR(Angle(r->_view._arrowRotateCenter.get()), std::sin(0.3f) * 30, 0.05);
}

}  // namespace
