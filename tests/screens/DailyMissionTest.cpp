/*
 * Checks the daily mission screen row by row: the texts, gauge, state and time left it shows, the
 * claim and its reward, and closing. The fixture supplies its own four missions, and each test
 * sets progress directly in User::Mission rather than playing for it. That progress, the claimed
 * flags and the coin balance are static state shared with the screen, so a test either sets them
 * before opening it or asks the row to update afterwards.
 */
#include "persistence/ParameterContainer.h"
#include "persistence/UserMission.h"
#include "screens/ScreenWorld.h"
#include "screens/UIDailyMission.h"
#include "screens/UIMissionInfo.h"

namespace {

using T = MissionData::TYPE;
using View = UIMissionInfo::View;

class DailyMissionTest : public ScreenWorld {
  protected:
    DailyMissionTest() {
        // Row order follows this list, so tests pick a mission by its index here: row 2 is the
        // AddPin mission with target 2 and reward 2000.
        params.DailyMissionDataList = {
            {MissionDispType::SingleGauge, T::PinFall, 5, 50, "Sell 5 eggs"},
            {MissionDispType::SingleGauge, T::UseReward, 1, 1500, "Watch a video"},
            {MissionDispType::SingleGauge, T::AddPin, 2, 2000, "Serve 2 customers"},
            {MissionDispType::MultiGauge, T::ClearMission, 3, 100000, "Clear the others"},
        };
        // The screen reads the fixture's own container, which lets a test alter a mission before
        // opening it.
        ParameterContainer::Inst = &params;
        // Mission state is static and outlives a test, so it is cleared before being set up for
        // these missions.
        User::Mission::Reset();
        User::Mission::Init();
    }
    ~DailyMissionTest() override {
        // The screens go first, while params still exists: members are destroyed only after this
        // body, and the base class after them.
        engine.DestroyAll();
        User::Mission::Reset();
    }

    UIDailyMission* Open() {
        auto* screen = ui->setUI<UIDailyMission>(UIList::DailyMission);
        StepFrames(1);
        return screen;
    }
    // Gives null for an index past the end as well as for an empty reference.
    UIMissionInfo* Row(UIDailyMission* screen, size_t i) {
        return i < screen->MissionList.size() ? screen->MissionList[i].get() : nullptr;
    }
    // The slot is chosen by mission type, not by row index, and no row is told of the change.
    static void SetProgress(T type, float p) {
        User::Mission::DailyMissionProgress[static_cast<size_t>(type)] = p;
    }
    // Which of the three state groups is on show: "I", "C", "R" for each visible group.
    static std::string Shown(UIMissionInfo* row) {
        // Letters are added in a fixed order, so two groups on show at once would give "IC";
        // comparing with a single letter therefore also proves the other groups hidden.
        std::string shown;
        auto visible = [](const std::vector<platform::Ref<platform::GameObject>>& list) {
            bool any = false;
            for (const auto& o : list) any = any || (o && o->activeSelf());
            return any;
        };
        if (visible(row->InProgressViewObjList)) shown += "I";
        if (visible(row->ClearViewObjList)) shown += "C";
        if (visible(row->ReceivedViewObjList)) shown += "R";
        return shown;
    }

    ParameterContainer params;
};

TEST_F(DailyMissionTest, OneRowPerMissionInMasterOrderWithItsTexts) {
    UIDailyMission* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->MissionList.size(), 4u);
    struct Case {
        const char* description;
        const char* reward;
        const char* gauge;
        UIMissionInfo::Type gaugeType;
    } cases[] = {{"Sell 5 eggs", "x 50", "0/5", UIMissionInfo::Type::SingleGauge},
                 {"Watch a video", "x 1.5K", "0/1", UIMissionInfo::Type::SingleGauge},
                 {"Serve 2 customers", "x 2K", "0/2", UIMissionInfo::Type::SingleGauge},
                 {"Clear the others", "x 100K", "0/3", UIMissionInfo::Type::MultiGauge}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        UIMissionInfo* row = Row(screen, i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->missionData().Type, params.DailyMissionDataList[i].Type);
        EXPECT_EQ(row->_descriptionTxt->text, cases[i].description);
        EXPECT_EQ(row->_rewardAmountTxt->text, cases[i].reward);
        EXPECT_EQ(row->_gaugeTxt->text, cases[i].gauge);
        EXPECT_EQ(row->GaugeType, cases[i].gaugeType);
        EXPECT_EQ(row->state(), View::InProgress);
        EXPECT_EQ(Shown(row), "I");
        EXPECT_FLOAT_EQ(row->ProgressGaugeList.at(0)->fillAmount, 0);
    }
}

TEST_F(DailyMissionTest, TheTimeLeftCountsToLocalMidnightAndKeepsRunning) {
    // 07:13:20 local (UTC+9): 16 h 46 min 40 s to midnight.
    UIMissionInfo* row = Row(Open(), 0);
    EXPECT_EQ(row->_refreshTime->text, "16:46");
    // Seconds are dropped from the text: 41 s takes 16:46:40 down to 16:45:59, shown as 16:45.
    clock.Advance(41);
    StepFrames(1);
    EXPECT_EQ(row->_refreshTime->text, "16:45");
    clock.SetUtcOffset(0);  // 22:14:01 on the same instant elsewhere
    StepFrames(1);
    EXPECT_EQ(row->_refreshTime->text, "01:45");
}

TEST_F(DailyMissionTest, TheStateFollowsProgressAndTheClaim) {
    struct Case {
        float progress;
        bool received;
        View state;
        const char* shown;
        const char* gauge;
        // The fill is progress over target, capped at 1: 3 of 5 gives 0.6 and 7 of 5 gives 1,
        // though the text still says 7/5. A claimed mission stays Received even at 2 of 5.
        float fill;
    } cases[] = {{0, false, View::InProgress, "I", "0/5", 0}, {3, false, View::InProgress, "I", "3/5", 0.6f},
                 {5, false, View::Clear, "C", "5/5", 1},      {7, false, View::Clear, "C", "7/5", 1},
                 {5, true, View::Received, "R", "5/5", 1},    {2, true, View::Received, "R", "2/5", 0.4f}};
    UIMissionInfo* row = Row(Open(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        SetProgress(T::PinFall, c.progress);
        User::Mission::IsReceiveList[0] = c.received ? 1 : 0;
        row->UpdateView();
        EXPECT_EQ(row->state(), c.state);
        EXPECT_EQ(Shown(row), c.shown);
        EXPECT_EQ(row->_gaugeTxt->text, c.gauge);
        EXPECT_FLOAT_EQ(row->ProgressGaugeList.at(0)->fillAmount, c.fill);
    }
}

TEST_F(DailyMissionTest, ClaimPaysOnceWithFlyingCashClearsTheBadgeAndIsRemembered) {
    const auto& flights = host.coinFlights;
    EXPECT_FALSE(User::Mission::IsBadge());
    SetProgress(T::AddPin, 2);
    EXPECT_TRUE(UIDailyMission::IsBadge());

    UIMissionInfo* row = Row(Open(), 2);
    ASSERT_EQ(row->state(), View::Clear);
    platform::ui::Button* claim = row->ClaimBtn.get();
    Tap(claim);
    EXPECT_EQ(row->state(), View::Received);
    EXPECT_EQ(Shown(row), "R");
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_FLOAT_EQ(flights[0].first, 2000);
    // The cash takes off from the claim button itself.
    EXPECT_EQ(flights[0].second, claim->transform());
    EXPECT_FLOAT_EQ(Const::Coin.Value, 2000);
    EXPECT_FALSE(UIDailyMission::IsBadge());

    // Called directly, so the row's own state has to refuse it, not the button.
    row->Claim();  // a second claim of the same mission
    EXPECT_EQ(flights.size(), 1u);

    // The next launch of the same day still knows the reward was taken, and the coins.
    ReloadFromStore<User::Mission>();
    User::Mission::Init();
    EXPECT_TRUE(User::Mission::IsReceived(T::AddPin));
    ReloadFromStore<User::Data>();
    EXPECT_EQ(User::Data::CoinStr, "2000");
}

TEST_F(DailyMissionTest, WithoutAGameControllerTheClaimStillPays) {
    SetProgress(T::UseReward, 1);
    UIMissionInfo* row = Row(Open(), 1);
    Tap(row->ClaimBtn.get());
    EXPECT_FLOAT_EQ(Const::Coin.Value, 1500);
    EXPECT_TRUE(User::Mission::IsReceived(T::UseReward));
}

TEST_F(DailyMissionTest, BothCloseButtonsRemoveTheScreen) {
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        UIDailyMission* screen = Open();
        ASSERT_EQ(screen->_closeButtons.size(), 2u);
        screen->_closeButtons[i]->Click();
        EXPECT_FALSE(ui->CheckInstance(UIList::DailyMission));
        // Gives the closed screen a frame before the next pass opens another.
        StepFrames(1);
    }
}

TEST_F(DailyMissionTest, ATargetOfZeroShowsAFullGaugeInsteadOfDividingByIt) {
    // With a target of 0, progress 0 already meets it, so the mission is Clear; 0/0 would
    // otherwise make the fill NaN.
    params.DailyMissionDataList[0].Cnt = 0;
    UIMissionInfo* row = Row(Open(), 0);
    EXPECT_EQ(row->state(), View::Clear);
    EXPECT_FLOAT_EQ(row->ProgressGaugeList.at(0)->fillAmount, 1);
}

}  // namespace
