/*
 * Follows a play's coins through the screens that come after it: result, fail, revive and the
 * reward windows. A test sets up the play in Game and Const, opens a screen, taps a button,
 * answers the video that the ads fake holds back, and then checks the balance, the amount booked
 * per CoinWay and whether the screen is done. The balance already contains the base when a choice
 * is made, so a multiplier books only what goes beyond it.
 */
#include <string>
#include <utility>
#include <vector>

#include "persistence/ParameterContainer.h"
#include "persistence/UserData.h"
#include "platform/GameObject.h"
#include "screens/ScreenWorld.h"
#include "screens/UIFail.h"
#include "screens/UINextReward.h"
#include "screens/UIResult.h"
#include "screens/UIRevive.h"
#include "screens/UIReward.h"
#include "screens/UIRewardPopup.h"
#include "screens/UIRewardView.h"
#include "screens/UISuggestReward.h"
#include "telemetry/FirebaseRemoteConfigController.h"

namespace {

// Fixture with a clear bonus of 30 and a video service that keeps its callback until AnswerVideo
// is called, so a test can look at the state while a video is still up.
class ResultScreensTest : public ScreenWorld {
  protected:
    ResultScreensTest() {
        FirebaseRemoteConfigController::Reset();
        params.Coin.ClearBonus = 30;
        ParameterContainer::Inst = &params;
    }
    ~ResultScreensTest() override {
        // The screens go first, while ParameterContainer::Inst still points at params. Members are
        // destroyed only after this body, so the pointer is cleared before params is gone.
        engine.DestroyAll();
        ParameterContainer::Inst = nullptr;
        FirebaseRemoteConfigController::Reset();
    }

    using Video = testing_support::HeldVideoAds::Video;
    // Joins the parameters in order as name=value pairs, so that one comparison covers names,
    // values and their sequence.
    static std::string ParamText(const Video& v) {
        std::string s;
        for (const Const::EventParam& p : v.param) s += p.Name + "=" + p.Value + ";";
        return s;
    }
    void AnswerVideo(bool completed) {
        ASSERT_TRUE(ads.pendingVideo);
        // The callback is taken out and the slot cleared before the call. A new video requested
        // from inside the callback would otherwise be wiped by the clearing.
        auto cb = std::move(ads.pendingVideo);
        ads.pendingVideo = nullptr;
        cb(completed);
    }
    float Coins() const { return Const::Coin.Value; }
    float Booked(CoinWay way) const { return Game::Inst()->GetCoinTotal(way); }

    // The result screen after a play that earned 70 in the shop: with the clear bonus of 30 the
    // roulette's base is 100.
    UIResult* OpenResult(bool isWin = true) {
        // The outcome and the 70 coins have to be in place before the screen opens, since it shows
        // its title and its base coins according to them.
        Game::Inst()->IsWin = isWin;
        Const::GetCoin(70, CoinWay::InGame);
        UIResult* r = ui->setUI<UIResult>(UIList::Result);
        StepFrames(1);
        return r;
    }
    // Steps frame by frame until the needle enters the wanted band. The limit of 600 frames turns
    // a band that is never reached into a failure instead of an endless loop. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void StepUntilRatio(RatioRoulette* roulette, float ratio) {
        for (int i = 0; i < 600 && roulette->NowArrowRatio != ratio; ++i) StepFrames(1);
        ASSERT_EQ(roulette->NowArrowRatio, ratio);
    }

    ParameterContainer params;
    testing_support::HeldVideoAds ads;
    testing_support::ScopedService<IVideoAds> adsInstalled{&ads};
};

TEST_F(ResultScreensTest, TheResultScreenEarnsTheClearBonusAndShowsTheCoins) {
    UIResult* r = OpenResult();
    ASSERT_NE(r, nullptr);
    UITemplate::UIReward* view = r->_uiReward.get();
    EXPECT_EQ(r->_nextBtnText->text, "NEXT");
    EXPECT_TRUE(r->_titleText->activeSelf());
    EXPECT_FLOAT_EQ(Booked(CoinWay::ResultBonus), 30);
    // This text shows the bonus alone. The views below show 70 + 30 = 100, and 100 × 5 = 500 for
    // the video.
    EXPECT_EQ(r->_coinNumText->text, "30");
    EXPECT_EQ(view->_baseCoinView->text, "100");
    EXPECT_EQ(view->_holdCoinView->text, "100");
    EXPECT_EQ(view->_adCoinView->text, "500");  // the needle starts in the centre band
    EXPECT_TRUE(platform::Debug::Contains("InGame"));

    // A lost play hides the title.
    ui->removeUI(UIList::Result);
    Game::Reset();
    EXPECT_FALSE(OpenResult(false)->_titleText->activeSelf());
}

TEST_F(ResultScreensTest, TakingTheBasePaysNothingMoreAfterTheButtonShowsUp) {
    UIResult* r = OpenResult();
    platform::ui::Button* get = r->_uiReward->_getCoinButton.get();
    EXPECT_FALSE(get->CanClick());
    // The button is held back for about two seconds: still blocked after 1.9 s, clickable after
    // 2.1 s.
    StepSeconds(1.9f);
    EXPECT_FALSE(get->CanClick());
    StepSeconds(0.2f);
    ASSERT_TRUE(get->CanClick());

    Game::Inst()->rouletteRatio = 7;  // whatever an earlier roulette left
    Tap(get);
    StepFrames(1);
    EXPECT_TRUE(r->IsDone());
    EXPECT_FLOAT_EQ(Game::Inst()->rouletteRatio, 1);
    // The 100 were in the balance before the tap. Taking the base only settles the multiplier at 1
    // and books nothing under ResultRoulette.
    EXPECT_FLOAT_EQ(Coins(), 100);
    EXPECT_FLOAT_EQ(Booked(CoinWay::ResultRoulette), 0);
    EXPECT_TRUE(ads.videos.empty());
    EXPECT_EQ(ads.interstitials, 0);  // the default pacing shows it at the scene change instead
    EXPECT_FALSE(r->_uiReward->IsFlowRunning());
}

TEST_F(ResultScreensTest, TakingTheBaseShowsTheAfterResultInterstitialWhenItIsDue) {
    FirebaseRemoteConfigController::Values.InterstitialTiming = "AfterResult";
    // With the AfterResult timing, stages 1 and 3 are expected to bring an interstitial, stages 0
    // and 2 none.
    struct Case {
        int32_t stageID;
        bool due;
    } cases[] = {{1, true}, {3, true}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageID);
        // Each pass earns 70 + 30 anew, so both the play and the balance start over; with the old
        // balance kept, the second pass would end at 200.
        Game::Reset();
        Const::Coin = Util::FloatInfinityNumber(0.0f);
        ads.interstitials = 0;
        User::Data::StageID = c.stageID;
        UIResult* r = OpenResult();
        StepSeconds(2.1f);
        Tap(r->_uiReward->_getCoinButton.get());
        StepFrames(1);
        EXPECT_EQ(ads.interstitials, c.due ? 1 : 0);
        if (c.due) {
            // Done only once the interstitial has answered, shown or not.
            EXPECT_FALSE(r->IsDone());
            ads.pendingInterstitial(false);
        }
        EXPECT_TRUE(r->IsDone());
        EXPECT_FLOAT_EQ(Coins(), 100);
        ui->removeUI(UIList::Result);
        StepFrames(1);
    }
}

TEST_F(ResultScreensTest, ACompletedVideoAtThreeTriplesTheBaseBookedAsRoulette) {
    FirebaseRemoteConfigController::Values.InterstitialTiming = "AfterResult";
    User::Data::StageID = 1;  // an interstitial would be due, but not after a boost
    UIResult* r = OpenResult();
    UITemplate::UIReward* view = r->_uiReward.get();
    StepUntilRatio(view->_roulette.get(), 3);
    EXPECT_EQ(view->_adCoinView->text, "300");
    Tap(view->_roulette->_view._stopButton.get());
    ASSERT_EQ(ads.videos.size(), 1u);
    EXPECT_EQ(ads.videos[0].placement, "");
    // The isWin=1 comes from OpenResult, which sets a won play unless told otherwise.
    EXPECT_EQ(ParamText(ads.videos[0]), "env=UIResult;event=CoinRoulette;isWin=1;");
    EXPECT_FALSE(view->_roulette->IsRunning());

    AnswerVideo(true);
    StepFrames(1);
    EXPECT_TRUE(r->IsDone());
    EXPECT_FLOAT_EQ(Game::Inst()->rouletteRatio, 3);
    // The base of 100 is already paid, so a multiplier of 3 books 100 × (3 - 1) = 200 and the
    // balance ends at 300.
    EXPECT_FLOAT_EQ(Booked(CoinWay::ResultRoulette), 200);
    EXPECT_FLOAT_EQ(Coins(), 300);
    EXPECT_EQ(view->_holdCoinView->text, "300");
    EXPECT_EQ(ads.interstitials, 0);
}

TEST_F(ResultScreensTest, ARefusedVideoPaysOnlyTheBase) {
    UIResult* r = OpenResult();
    UITemplate::UIReward* view = r->_uiReward.get();
    // The needle stops on 2, so a completed video would have added another 100; the refusal sets
    // the multiplier back to 1.
    StepUntilRatio(view->_roulette.get(), 2);
    Tap(view->_roulette->_view._stopButton.get());
    AnswerVideo(false);
    StepFrames(1);
    EXPECT_TRUE(r->IsDone());
    EXPECT_FLOAT_EQ(Game::Inst()->rouletteRatio, 1);
    EXPECT_FLOAT_EQ(Coins(), 100);
    EXPECT_FLOAT_EQ(Booked(CoinWay::ResultRoulette), 0);
}

TEST_F(ResultScreensTest, AVideoThatAnswersAfterTheBaseWasTakenChangesNothing) {
    UIResult* r = OpenResult();
    UITemplate::UIReward* view = r->_uiReward.get();
    // The wait makes the base button clickable, so that it can be tapped while the video is still
    // unanswered.
    StepSeconds(2.1f);
    StepUntilRatio(view->_roulette.get(), 2);
    Tap(view->_roulette->_view._stopButton.get());
    Tap(view->_getCoinButton.get());
    StepFrames(1);
    ASSERT_TRUE(r->IsDone());
    // The base choice has already finished the screen. This late success must neither raise the
    // multiplier to 2 nor pay 100 more.
    AnswerVideo(true);
    StepFrames(2);
    EXPECT_FLOAT_EQ(Game::Inst()->rouletteRatio, 1);
    EXPECT_FLOAT_EQ(Coins(), 100);
}

TEST_F(ResultScreensTest, TheFailScreenPaysThePlayOnceAndItsVideoAppliesTheMultiplier) {
    Const::GetCoin(50, CoinWay::InGame);
    UIFail* f = ui->setUI<UIFail>(UIList::Fail);
    StepFrames(1);
    // The play's 50 coins are paid a second time when the screen opens, booked as Undefined: 50 +
    // 50 = 100.
    EXPECT_FLOAT_EQ(Coins(), 100);
    EXPECT_FLOAT_EQ(Booked(CoinWay::Undefined), 50);
    Roulette* roulette = f->_ui._roulette.get();
    // The roulette's texts count from a base of 1, not from the play's 50 coins, so the second one
    // shows the bare multiplier: 1 × 5.
    EXPECT_EQ(roulette->_baseCoinText->text, "+1");
    EXPECT_EQ(roulette->_adCoinView->text, "+5");

    // Refused: the screen stays, the needle stopped, nothing more paid.
    Tap(f->_ui.AdsBtn.get());
    ASSERT_EQ(ads.videos.size(), 1u);
    EXPECT_EQ(ParamText(ads.videos[0]), "env=UIFail;event=Revive;");
    Tap(f->_ui.AdsBtn.get());  // a second tap while the video is up asks for nothing
    EXPECT_EQ(ads.videos.size(), 1u);
    AnswerVideo(false);
    EXPECT_FALSE(f->IsDone());
    EXPECT_FALSE(roulette->IsRunning());
    EXPECT_FLOAT_EQ(Coins(), 100);

    // Completed: the multiplier under the stopped needle applies to the play's coins.
    Tap(f->_ui.AdsBtn.get());
    AnswerVideo(true);
    EXPECT_TRUE(f->IsDone());
    EXPECT_FLOAT_EQ(Game::Inst()->rouletteRatio, 5);
    // The multiplier works on the play's 50, not on the balance of 100: 50 × (5 - 1) = 200, which
    // brings the balance to 300.
    EXPECT_FLOAT_EQ(Booked(CoinWay::ResultRoulette), 200);
    EXPECT_FLOAT_EQ(Coins(), 300);
}

TEST_F(ResultScreensTest, TheFailScreensNextButtonFinishesWithoutAVideo) {
    UIFail* f = ui->setUI<UIFail>(UIList::Fail);
    StepFrames(1);
    Tap(f->_ui.NextBtn.get());
    EXPECT_TRUE(f->IsDone());
    EXPECT_TRUE(ads.videos.empty());
    EXPECT_FLOAT_EQ(Game::Inst()->rouletteRatio, 1);
}

TEST_F(ResultScreensTest, TheReviveVideoRevivesWhateverItsOutcome) {
    for (bool completed : {true, false}) {
        SCOPED_TRACE(completed);
        // IsRevive from the first pass would make the second succeed without any video, and the
        // old entry would spoil the count of one video.
        Game::Reset();
        ads.videos.clear();
        UIRevive* rv = ui->setUI<UIRevive>(UIList::Revive);
        StepFrames(1);
        Tap(rv->AdsBtn.get());
        ASSERT_EQ(ads.videos.size(), 1u);
        EXPECT_EQ(ParamText(ads.videos[0]), "env=UIRevive;event=EnhanceRevive;");
        // The tap alone does not finish the screen; it waits for the video's answer, whichever
        // that is.
        EXPECT_FALSE(rv->IsDone());
        AnswerVideo(completed);
        EXPECT_TRUE(Game::Inst()->IsRevive);
        EXPECT_TRUE(rv->IsDone());
        ui->removeUI(UIList::Revive);
        StepFrames(1);
    }
}

TEST_F(ResultScreensTest, TheReviveNextButtonGoesOnWithoutReviving) {
    UIRevive* rv = ui->setUI<UIRevive>(UIList::Revive);
    StepFrames(1);
    Tap(rv->NextBtn.get());
    EXPECT_TRUE(rv->IsDone());
    EXPECT_FALSE(Game::Inst()->IsRevive);
    EXPECT_TRUE(ads.videos.empty());
}

TEST_F(ResultScreensTest, TheSmallRewardScreensFinishFromTheirButtons) {
    UIReward* reward = ui->setUI<UIReward>(UIList::Reward);
    StepFrames(1);
    for (platform::ui::Button* b : {reward->NextBtn.get(), reward->AdsBtn.get(), reward->NoThanksBtn.get()})
        EXPECT_FALSE(b->gameObject()->activeSelf());
    // The three buttons start out hidden, so they have to be shown before one can be tapped.
    reward->DispBtns();
    Tap(reward->NextBtn.get());
    EXPECT_TRUE(reward->IsDone());

    UINextReward* next = ui->setUI<UINextReward>(UIList::NextReward);
    StepFrames(1);
    Tap(next->NextBtn.get());
    EXPECT_TRUE(next->IsDone());
}

TEST_F(ResultScreensTest, TheRewardPopupClosesOnACompletedVideoOrNoThanks) {
    UIRewardPopup* popup = ui->setUI<UIRewardPopup>(UIList::RewardPopup);
    StepFrames(1);
    Tap(popup->AdsBtn.get());
    ASSERT_EQ(ads.videos.size(), 1u);
    EXPECT_EQ(ParamText(ads.videos[0]), "env=UIRewardPopup;event=EnhanceSpinnerAPopUp;");
    AnswerVideo(false);
    // A refusal keeps the popup open, and its button can then ask for another video.
    ASSERT_TRUE(ui->CheckInstance(UIList::RewardPopup));
    Tap(popup->AdsBtn.get());
    AnswerVideo(true);
    EXPECT_FALSE(ui->CheckInstance(UIList::RewardPopup));

    // The completed video closed the first popup, so the pointer is taken afresh from a new one.
    popup = ui->setUI<UIRewardPopup>(UIList::RewardPopup);
    StepFrames(1);
    Tap(popup->NoThanksBtn.get());
    EXPECT_FALSE(ui->CheckInstance(UIList::RewardPopup));
}

TEST_F(ResultScreensTest, TheSuggestRewardPanelClosesAsDone) {
    EXPECT_FALSE(UISuggestReward::IsDisp());
    UISuggestReward::Close();  // none open: harmless
    UISuggestReward* panel = ui->setUI<UISuggestReward>(UIList::SuggestReward);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(UISuggestReward::IsDisp());
    bool closed = false;
    // IsDone is read inside the callback, which proves that the panel is marked done before
    // OnClose runs, not merely by the time Close returns.
    panel->OnClose = [&closed, panel] { closed = panel->IsDone(); };
    UISuggestReward::Close();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(UISuggestReward::IsDisp());
}

}  // namespace
