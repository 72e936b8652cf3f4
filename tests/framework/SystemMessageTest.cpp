/*
 * Steps a headless world through the life of a toast message: full alpha, fade, hidden.
 * SystemMessage::Start is static and finds the overlay component by itself, so a test that expects
 * a message makes one first.
 */
#include "framework/SystemMessage.h"

#include <gtest/gtest.h>

#include "platform/Time.h"
#include "support/HeadlessWorld.h"

namespace {

class SystemMessageTest : public testing_support::HeadlessWorld {
  protected:
    // Runs after a failed assertion too, so a scale of 0 does not reach the next test.
    ~SystemMessageTest() override { platform::Time::setTimeScale(1); }
};

TEST_F(SystemMessageTest, HoldsFadesAndHidesOnTheUnscaledClock) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine.DestroyAll();
        auto* toast = Make("toast")->AddComponent<SystemMessage>();
        EXPECT_FALSE(toast->IsShown());
        platform::Time::setTimeScale(scale);
        SystemMessage::Text* text = SystemMessage::Start("No Ads Available", 1, 1, 0.5f);
        ASSERT_EQ(text, &toast->Label());
        EXPECT_EQ(text->text, "No Ads Available");
        StepSeconds(0.98f);
        EXPECT_FLOAT_EQ(text->alpha, 1.0f);
        EXPECT_FLOAT_EQ(toast->Background().alpha, 0.5f);
        StepSeconds(0.52f);
        // At 1.5 s half of the one-second fade is over: 0.5 cubed is 0.125, and the background has
        // that share of its own 0.5, or 0.0625.
        EXPECT_NEAR(text->alpha, 0.125f, 0.02f);
        EXPECT_NEAR(toast->Background().alpha, 0.0625f, 0.01f);
        StepSeconds(0.55f);
        EXPECT_FALSE(toast->IsShown());
    }
}

TEST_F(SystemMessageTest, NewMessageRestartsTheTiming) {
    auto* toast = Make("toast")->AddComponent<SystemMessage>();
    SystemMessage::Start("one", 1, 1, 1);
    StepSeconds(1.5f);
    SystemMessage::Start("two", 1, 1, 1);
    // Two seconds after "one" its fade would be over, so full alpha shows that the hold counts
    // from "two".
    StepSeconds(0.5f);
    EXPECT_EQ(toast->Label().text, "two");
    EXPECT_FLOAT_EQ(toast->Label().alpha, 1.0f);
}

TEST_F(SystemMessageTest, WithoutAnOverlayNothingIsShown) {
    EXPECT_EQ(SystemMessage::Start("x", 1, 1, 1), nullptr);
}

}  // namespace
