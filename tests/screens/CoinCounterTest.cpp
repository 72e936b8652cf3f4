/*
 * Adds coins through Const::GetCoin and watches the counter's text and icon frame by frame. The
 * counter runs from the number on show to the new balance in under a second, pulsing the icon
 * meanwhile, and it listens to Const::CoinRefresh only while its object is active.
 */
#include <cmath>

#include "screens/ScreenWorld.h"
#include "screens/UICoin.h"

namespace {

class CoinCounterTest : public ScreenWorld {
  protected:
    CoinCounterTest() {
        coin = ui->setUI<UICoin>(UIList::Coin);
        StepFrames(2);  // started: shows the balance
    }
    std::string Text() const { return coin->_coinview->text; }
    float IconScale() const { return coin->CoinIcon->localScale().x; }
    // Reads the number and ignores a unit after it: "1.00k" gives 1, not 1000. Text that doesn't
    // start with a number makes std::stof throw.
    static float Leading(const std::string& s) { return std::stof(s); }
    UICoin* coin = nullptr;
};

TEST_F(CoinCounterTest, CountsUpToTheNewBalanceAndPulsesTheIcon) {
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(Text(), "0.00");
    Const::GetCoin(Util::FloatInfinityNumber(5.0f));
    float last = 0;
    bool rose = false;
    for (int i = 0; i < 36; ++i) {  // 0.6 s: still counting
        StepFrames(1);
        const float shown = Leading(Text());
        EXPECT_GE(shown, last);
        // Without an in-between value, a counter that sat at 0 and then jumped would pass the
        // check above.
        rose |= shown > 0 && shown < 5;
        last = shown;
    }
    EXPECT_TRUE(rose);
    EXPECT_NE(Text(), "5.00");
    StepSeconds(0.3f);
    EXPECT_EQ(Text(), "5.00");
    // sin(1.0) is about 0.841, so the icon is still at about 1.168 times its size when the count
    // is over.
    EXPECT_NEAR(IconScale(), 1 + 0.2f * std::sin(1.0f), 1e-4f);
}

TEST_F(CoinCounterTest, ASecondChangeStartsFromTheValueShown) {
    Const::GetCoin(Util::FloatInfinityNumber(100.0f));
    StepSeconds(0.2f);
    const float shownAtChange = Leading(Text());
    ASSERT_GT(shownAtChange, 5);
    ASSERT_LT(shownAtChange, 100);
    Const::GetCoin(Util::FloatInfinityNumber(100.0f));  // balance 200
    StepFrames(1);
    const float next = Leading(Text());
    EXPECT_GE(next, shownAtChange);
    EXPECT_LT(next, shownAtChange + 40);  // no jump back to 0 or on to the end
    EXPECT_NEAR(IconScale(), 1, 0.05f);   // the pulse restarted
    StepSeconds(0.8f);
    EXPECT_EQ(Text(), "200");
}

TEST_F(CoinCounterTest, AUnitChangeSwitchesTheSuffixAtOnceAndCountsTheNumberDown) {
    Const::GetCoin(Util::FloatInfinityNumber(999.0f));
    StepSeconds(1);
    EXPECT_EQ(Text(), "999");
    Const::GetCoin(Util::FloatInfinityNumber(1.0f));  // 1000
    StepFrames(1);
    const std::string mid = Text();
    EXPECT_EQ(mid.back(), 'k');
    // The unit is already k while the number is still on its way down from 999 to 1.00.
    EXPECT_GT(Leading(mid), 1.0f);
    StepSeconds(1);
    EXPECT_EQ(Text(), "1.00k");
}

TEST_F(CoinCounterTest, FollowsTheBalanceOnlyWhileEnabled) {
    coin->gameObject()->SetActive(false);
    EXPECT_FALSE(coin->IsRegistered());
    Const::GetCoin(Util::FloatInfinityNumber(50.0f));
    StepSeconds(1);
    EXPECT_EQ(Text(), "0.00");
    coin->gameObject()->SetActive(true);
    coin->gameObject()->SetActive(false);
    coin->gameObject()->SetActive(true);
    // Switching off has to unsubscribe, or the repeated switching would leave several handlers
    // here.
    EXPECT_EQ(Const::CoinRefresh.Count(), 1u);
    Const::GetCoin(Util::FloatInfinityNumber(1.0f));
    StepSeconds(1);
    // The 50 earned while the counter was off is included: 50 + 1, shown with three digits.
    EXPECT_EQ(Text(), "51.0");
}

}  // namespace
