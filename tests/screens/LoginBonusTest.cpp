/*
 * Pays out login bonuses both by calling Receive directly and by tapping the claim button, then
 * reads the coins, the stamina level and the claim count. The bonus state is static, so the
 * fixture resets it around each test and loads it before the screen opens. Time passes only where
 * a test advances the clock, which decides whether the next tap is paid.
 */
#include "persistence/UserLoginBonus.h"
#include "screens/ScreenWorld.h"
#include "screens/UILayout.h"
#include "screens/UILoginBonus.h"

namespace {

class LoginBonusTest : public ScreenWorld {
  protected:
    LoginBonusTest() {
        User::LoginBonus::Reset();
        User::LoginBonus::StaticLoad();
    }
    ~LoginBonusTest() override { User::LoginBonus::Reset(); }

    UILoginBonus* Open() {
        auto* screen = ui->setUI<UILoginBonus>(UIList::LoginBonus);
        StepFrames(1);
        return screen;
    }
    // Opens the screen and taps its claim button; the screen must close either way.
    void OpenAndClaim() {
        UILoginBonus* screen = Open();
        // An ASSERT ends only this helper, not the calling test, which then goes on to its own
        // checks.
        ASSERT_NE(screen, nullptr);
        ASSERT_FALSE(screen->_claimBtnList.empty());
        Tap(screen->_claimBtnList[0].get());
        // Checked before another frame is stepped, so the tap itself has to close the screen.
        EXPECT_FALSE(ui->CheckInstance(UIList::LoginBonus));
        StepFrames(1);
    }
    static float Coins() { return Const::Coin.Value; }
    std::vector<bool> Markers(UILoginBonus* screen) {
        std::vector<bool> on;
        for (const BtnOnOff& m : screen->LoginBonusList) on.push_back(m._onImgObj->activeSelf());
        return on;
    }
};

TEST_F(LoginBonusTest, EachStepOfTheCycleGivesItsReward) {
    struct Case {
        int32_t loginCnt;
        float coins;
        int32_t staminaLv;
    } cases[] = {{0, 2000, 1}, {1, 0, 1},      {2, 0, 6},    {3, 0, 1}, {4, 5000, 1},
                 {5, 0, 1},    {6, 100000, 1}, {7, 2000, 1}, {9, 0, 6}, {13, 100000, 1}};
    // The reward depends on the count modulo 7: 9 pays like 2 and 13 like 6. Steps 1, 3 and 5 pay
    // nothing, yet Receive still returns true and the count rises.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loginCnt);
        User::LoginBonus::LoginCnt = c.loginCnt;
        User::LoginBonus::LastLoginDay = "";
        User::Data::SetStaminaLv(1);
        Const::Coin = Util::FloatInfinityNumber(0.0f);
        EXPECT_TRUE(UILoginBonus::Receive());
        EXPECT_FLOAT_EQ(Coins(), c.coins);
        EXPECT_EQ(User::Data::StaminaLv(), c.staminaLv);
        EXPECT_EQ(User::LoginBonus::LoginCnt, c.loginCnt + 1);
    }
}

TEST_F(LoginBonusTest, OneClaimPerTwentyFourHoursOnTheLocalClock) {
    OpenAndClaim();  // the first ever
    EXPECT_FLOAT_EQ(Coins(), 2000);
    EXPECT_EQ(User::LoginBonus::LoginCnt, 1);

    clock.AdvanceHours(23);
    UILoginBonus* screen = Open();
    EXPECT_EQ(UILayout::ButtonLabel(screen->_claimBtnList[0].get())->text, "OK");
    // 24 − 23 hours leaves one. The tap below then only closes the screen: coins and count stay as
    // they were.
    EXPECT_EQ(screen->_statusTxt->text, "Next bonus in 01:00");
    OpenAndClaim();
    EXPECT_FLOAT_EQ(Coins(), 2000);
    EXPECT_EQ(User::LoginBonus::LoginCnt, 1);

    clock.AdvanceHours(2);  // 25 hours after the first claim: step 1 gives nothing but counts
    OpenAndClaim();
    EXPECT_FLOAT_EQ(Coins(), 2000);
    EXPECT_EQ(User::LoginBonus::LoginCnt, 2);

    ReloadFromStore<User::LoginBonus>();
    EXPECT_EQ(User::LoginBonus::LoginCnt, 2);
    EXPECT_FALSE(User::LoginBonus::CheckLoginBonus());
}

TEST_F(LoginBonusTest, TheEighthDailyClaimStartsTheCycleAgainAndRewardsAreStoredAtOnce) {
    for (int day = 0; day < 8; ++day) {
        OpenAndClaim();
        clock.AdvanceHours(25);
    }
    EXPECT_EQ(User::LoginBonus::LoginCnt, 8);
    // Steps 0, 4 and 6 pay, then the eighth claim pays step 0 again: 109000. Stamina rises once,
    // at step 2.
    EXPECT_FLOAT_EQ(Coins(), 2000 + 5000 + 100000 + 2000);
    EXPECT_EQ(User::Data::StaminaLv(), 6);
    ReloadFromStore<User::Data>();
    EXPECT_EQ(User::Data::StaminaLv(), 6);
    EXPECT_EQ(User::Data::CoinStr, "109000");
}

TEST_F(LoginBonusTest, MarkersShowTheStepsReachedInTheCycle) {
    struct Case {
        int32_t loginCnt;
        std::vector<bool> on;
    } cases[] = {{0, {true, false, false, false, false, false, false}},
                 {3, {true, true, true, true, false, false, false}},
                 {6, {true, true, true, true, true, true, true}},
                 {7, {true, false, false, false, false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loginCnt);
        User::LoginBonus::LoginCnt = c.loginCnt;
        UILoginBonus* screen = Open();
        ASSERT_EQ(screen->LoginBonusList.size(), 7u);
        // The marker of the step about to be claimed is lit too: count 3 lights 3 % 7 + 1 = 4
        // markers, and 7 lights one.
        EXPECT_EQ(Markers(screen), c.on);
        ui->removeUI(UIList::LoginBonus);
        StepFrames(1);
    }
}

}  // namespace
