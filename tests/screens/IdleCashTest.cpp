/*
 * Checks what time away is worth: the texts on the idle cash screen, the coins paid by its two
 * buttons, and the stamp from which the minutes are counted. OpenAfter sets the stamp, moves the
 * fake clock and opens the screen; the tests then tap a button and read the balance in
 * Const::Coin.
 */
#include "platform/Log.h"
#include "screens/ScreenWorld.h"
#include "screens/UIIdleCash.h"

namespace {

class IdleCashTest : public ScreenWorld {
  protected:
    // Stamps the clock, lets time pass, opens the screen.
    UITemplate::UIIdleCash* OpenAfter(int64_t secondsAway) {
        // The stamp has to come before the clock moves, because the time away is the difference
        // between the two.
        UIIdleCash::SaveLastBootTime();
        clock.Advance(secondsAway);
        ui->setUI(UIList::IdleCash);
        StepFrames(1);
        return ui->GetInstance<UITemplate::UIIdleCash>(UIList::IdleCash);
    }
    void AnswerVideosWith(bool completed) { ads.completed = completed; }
    float Coins() const { return Const::Coin.TryParse().second; }
    // Until told otherwise, a video answers "not earned" at once, as with no ad service.
    testing_support::AnsweringVideoAds ads{false};
    testing_support::ScopedService<IVideoAds> adsInstalled{&ads};
};

TEST_F(IdleCashTest, PaysOneCoinPerWholeMinuteAway) {
    // 59 s hold no whole minute. 61 * 60 s are 61 minutes, shown as 1 h 1 min. 26 * 3600 + 125 =
    // 93725 s are 1562 whole minutes, and the 5 s left over pay nothing.
    struct Case {
        int64_t seconds;
        int32_t coins;
        const char* timeText;
    } cases[] = {{59, 0, "0d00h00m"}, {61 * 60, 61, "0d01h01m"}, {26 * 3600 + 125, 1562, "1d02h02m"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The balance outlives a pass of the loop, so without this the third case would also hold
        // the 61 coins of the second.
        Const::Coin = Util::FloatInfinityNumber(0.0f);
        UITemplate::UIIdleCash* view = OpenAfter(c.seconds);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->_idleTimeText->text, c.timeText);
        EXPECT_EQ(view->_coinView->text, std::to_string(c.coins));
        Tap(view->_getButton.get());
        EXPECT_FLOAT_EQ(Coins(), static_cast<float>(c.coins));
        EXPECT_FALSE(ui->CheckInstance(UIList::IdleCash));
    }
}

TEST_F(IdleCashTest, ACompletedBoostPaysDoubleAndTheButtonShowsItBefore) {
    AnswerVideosWith(true);
    UITemplate::UIIdleCash* view = OpenAfter(61 * 60);
    EXPECT_EQ(view->_adBoostButtonText->text, "122");
    int tapped = 0, succeeded = 0;
    view->OnBoostButtonTapped.Add([&] { ++tapped; });
    view->OnBoostSucceeded.Add([&] { ++succeeded; });
    Tap(view->_adBoostButton.get());
    EXPECT_FLOAT_EQ(Coins(), 122);
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(ads.placements, std::vector<std::string>{"idolcashboost"});
    EXPECT_FALSE(ui->CheckInstance(UIList::IdleCash));
}

TEST_F(IdleCashTest, AFailedBoostPaysNothingAndLeavesTheOfferOpen) {
    AnswerVideosWith(false);
    UITemplate::UIIdleCash* view = OpenAfter(61 * 60);
    Tap(view->_adBoostButton.get());
    EXPECT_FLOAT_EQ(Coins(), 0);
    ASSERT_TRUE(ui->CheckInstance(UIList::IdleCash));
    // A refused video must not lock the plain button, which still pays the undoubled 61.
    EXPECT_TRUE(view->_getButton->CanClick());
    Tap(view->_getButton.get());
    EXPECT_FLOAT_EQ(Coins(), 61);
}

TEST_F(IdleCashTest, TheReckoningRestartsWhenTheScreenOpensAndIgnoresAClockThatWentBack) {
    OpenAfter(61 * 60);
    ui->removeUI(UIList::IdleCash);
    StepFrames(1);
    EXPECT_EQ(UIIdleCash::IdleMinutes(), 0);
    // The clock now stands an hour before the stamp; the difference of -60 minutes has to come out
    // as 0.
    clock.Advance(-3600);
    EXPECT_EQ(UIIdleCash::IdleMinutes(), 0);
    // Zero minutes do not withdraw the offer: once a stamp exists the answer is true, unlike at
    // the very first ask.
    EXPECT_TRUE(UIIdleCash::CanGetIdleCash());
}

TEST_F(IdleCashTest, TheFirstAskStampsTheClockAndOffersNothing) {
    EXPECT_FALSE(UIIdleCash::CanGetIdleCash());
    EXPECT_NE(User::Data::LastBootTime, Const::DEFAULT_DAY);
    ReloadFromStore<User::Data>();
    EXPECT_NE(User::Data::LastBootTime, Const::DEFAULT_DAY);  // saved
}

}  // namespace
