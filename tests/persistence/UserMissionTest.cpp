/*
 * Checks the daily mission record, whose progress, claims and clear flags sit in parallel float
 * lists that share one index per mission and are stored as comma-separated text. Init loads the
 * lists, then keeps or resets them by the age of the stored stamp against the fake clock. The
 * progress, claim and badge methods work on those static lists in memory and take their targets
 * from the ParameterContainer that the fixture installs. Since the lists and that container are
 * global, the tests depend on SetUp and TearDown for a known start.
 */
#include "persistence/UserMission.h"

#include <gtest/gtest.h>

#include "persistence/ParameterContainer.h"
#include "persistence/SaveFixture.h"

using platform::Prefs;
using T = MissionData::TYPE;

namespace {

MissionData Row(T type, int32_t cnt) {
    MissionData m;
    m.Type = type;
    m.Cnt = cnt;
    m.RewardAmount = 10;
    return m;
}

class UserMissionTest : public SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // The row order matters: list literals in the tests use index 0 for PinFall, 1 for
        // UseReward, 2 for AddPin and 3 for ClearMission, with targets 5, 1, 2 and 3.
        params.DailyMissionDataList = {Row(T::PinFall, 5), Row(T::UseReward, 1), Row(T::AddPin, 2),
                                       Row(T::ClearMission, 3)};
        // Kept so that TearDown can put it back; `params` dies with the fixture, and Inst would
        // otherwise be left pointing at it.
        previous = ParameterContainer::Inst;
        ParameterContainer::Inst = &params;
    }
    void TearDown() override {
        ParameterContainer::Inst = previous;
        SaveFixture::TearDown();
    }
    // A record saved `hoursAgo` ago with some progress.
    void StoreRecordFrom(double hoursAgo) {
        // Only the stamp is moved back, by 82,800 seconds for 23 hours; the fixture's clock stays
        // put, so Init sees the difference as age. Both clocks use the same nine-hour offset,
        // which keeps their local texts comparable.
        platform::FakeClock then(clock.UnixSeconds() - static_cast<int64_t>(hoursAgo * 3600), 9 * 3600);
        Prefs::SetString("User+Mission_DailyResetDay", then.LocalNow().ToText());
        Prefs::SetString("User+Mission_DailyMissionProgress_key", "4,1,2,0");
        Prefs::SetString("User+Mission_IsReceiveList_key", "0,1,0,0");
        Prefs::SetString("User+Mission_IsClearActionList_key", "0,1,1,0");
        Prefs::SetString("User+Mission_DispMissionIDList_key", "0,1");
        // Has to come before Relaunch, which installs a new backend over the same disk: the new
        // process sees what was flushed.
        Prefs::Save();
        Relaunch();
    }

    ParameterContainer params;
    ParameterContainer* previous = nullptr;
};

TEST_F(UserMissionTest, FirstLaunchStampsNowWithoutWriting) {
    User::Mission::Init();
    EXPECT_EQ(User::Mission::DailyResetDay, platform::Clock::Now().ToText());
    EXPECT_EQ(User::Mission::DailyMissionProgress, std::vector<float>(4, 0));
    EXPECT_EQ(User::Mission::IsReceiveList, std::vector<float>(4, 0));
    EXPECT_EQ(User::Mission::IsClearActionList, std::vector<float>(4, 0));
    // A first launch leaves this list empty, unlike a reset, which fills it with the index of each
    // mission.
    EXPECT_TRUE(User::Mission::DispMissionIDList.empty());
    EXPECT_TRUE(Stored().empty());
}

TEST_F(UserMissionTest, ARecordFrom23HoursAgoIsKeptOneFrom25HoursAgoIsReset) {
    StoreRecordFrom(23);
    User::Mission::Init();
    EXPECT_EQ(User::Mission::DailyMissionProgress, (std::vector<float>{4, 1, 2, 0}));
    EXPECT_TRUE(User::Mission::IsReceived(T::UseReward));
    EXPECT_EQ(User::Mission::DispMissionIDList, (std::vector<float>{0, 1}));

    // This relaunches as well, so the lists kept by the 23-hour case are gone and the second Init
    // works from the stored text alone.
    StoreRecordFrom(25);
    User::Mission::Init();
    EXPECT_EQ(User::Mission::DailyMissionProgress, std::vector<float>(4, 0));
    EXPECT_EQ(User::Mission::IsReceiveList, std::vector<float>(4, 0));
    EXPECT_EQ(User::Mission::IsClearActionList, std::vector<float>(4, 0));
    EXPECT_EQ(User::Mission::DispMissionIDList, (std::vector<float>{0, 1, 2, 3}));
    // The reset wrote the record at once, with the emptied lists and the new
    // stamp.
    EXPECT_EQ(Stored().at("User+Mission_DailyResetDay"),
              platform::PrefsValue(platform::Clock::Now().ToText()));
    EXPECT_EQ(Stored().at("User+Mission_DailyMissionProgress_key"), platform::PrefsValue(std::string()));
    EXPECT_EQ(Stored().at("User+Mission_DispMissionIDList_key"),
              platform::PrefsValue(std::string("0,1,2,3")));
}

TEST_F(UserMissionTest, ShortListsAndUnreadableStampsOnLoad) {
    Prefs::SetString("User+Mission_DailyResetDay", "garbage");
    Prefs::SetString("User+Mission_IsReceiveList_key", "1,1,1");
    Prefs::SetString("User+Mission_IsClearActionList_key", "1");
    // `x` is not a number and loads as 0. The fifth value stays, because short lists are padded
    // but long ones are not cut.
    Prefs::SetString("User+Mission_DailyMissionProgress_key", "2,x,3,4,9");
    Prefs::Save();
    User::Mission::Init();
    // Padded with zeros, the claims kept: a received reward cannot be claimed again.
    EXPECT_EQ(User::Mission::IsReceiveList, (std::vector<float>{1, 1, 1, 0}));
    EXPECT_EQ(User::Mission::IsClearActionList, (std::vector<float>{1, 0, 0, 0}));
    EXPECT_TRUE(User::Mission::IsReceived(T::AddPin));
    EXPECT_EQ(User::Mission::DailyMissionProgress, (std::vector<float>{2, 0, 3, 4, 9}));
    EXPECT_EQ(User::Mission::DailyResetDay,
              platform::Clock::Now().ToText());  // counts as never set
    // Reading does not rewrite the stored text; the next write of the record replaces it.
    EXPECT_EQ(Stored().at("User+Mission_DailyResetDay"), platform::PrefsValue(std::string("garbage")));
}

TEST_F(UserMissionTest, CompletionCountFillsTheClearMission) {
    User::Mission::Init();
    User::Mission::DailyMissionProgress = {5, 1, 2, 0};
    // Rows 0 to 2 stand at 5 of 5, 1 of 1 and 2 of 2, so three completions go into slot 3. That
    // meets its own target of 3, which sets its clear flag in the same call.
    User::Mission::CheckCompProgress();
    EXPECT_EQ(User::Mission::GetProgressCnt(T::ClearMission), 3);
    EXPECT_EQ(User::Mission::IsClearActionList[3], 1.0f);

    // Progress above the count stays; below it is capped at the target.
    User::Mission::DailyMissionProgress = {5, 1, 0, 7};
    // Only PinFall and UseReward are finished among the other missions, a count of 2, so the 7
    // already in slot 3 is the larger value and stays.
    User::Mission::IsClearActionList = {0, 0, 0, 0};
    User::Mission::CheckCompProgress();
    EXPECT_EQ(User::Mission::GetProgressCnt(T::ClearMission), 7);
    // Three completions against a target of 1 are stored as 1.
    params.DailyMissionDataList[3].Cnt = 1;
    User::Mission::DailyMissionProgress = {5, 1, 2, 0};
    User::Mission::CheckCompProgress();
    EXPECT_EQ(User::Mission::GetProgressCnt(T::ClearMission), 1);
}

TEST_F(UserMissionTest, ClaimsAndTheBadge) {
    // With an empty list, SaveReceive has to lengthen it to four entries before it can mark index
    // 2.
    User::Mission::IsReceiveList.clear();
    User::Mission::SaveReceive(T::AddPin);
    EXPECT_EQ(User::Mission::IsReceiveList, (std::vector<float>{0, 0, 1, 0}));
    EXPECT_TRUE(Stored().empty());  // memory only

    User::Mission::DailyMissionProgress = {0, 0, 2, 0};
    EXPECT_FALSE(User::Mission::IsBadge());  // the finished one is claimed
    // PinFall now stands at 5 of 5 and is unclaimed; one such mission is enough for the badge.
    User::Mission::DailyMissionProgress = {5, 0, 2, 0};
    EXPECT_TRUE(User::Mission::IsBadge());

    // Empty lists must read as no progress and no claim rather than be indexed past their end.
    User::Mission::DailyMissionProgress = {};
    User::Mission::IsReceiveList = {};
    EXPECT_EQ(User::Mission::GetProgressCnt(T::AddPin), 0);
    EXPECT_FALSE(User::Mission::IsReceived(T::AddPin));
    EXPECT_FALSE(User::Mission::IsBadge());
    // Without mission rows there is no target to reach, so even progress of 9 in each slot lights
    // no badge.
    params.DailyMissionDataList.clear();
    User::Mission::DailyMissionProgress = {9, 9, 9, 9};
    EXPECT_FALSE(User::Mission::IsBadge());
    // A short list takes the claim too, keeping the ones it holds.
    User::Mission::IsReceiveList = {1};
    User::Mission::SaveReceive(T::ClearMission);
    EXPECT_EQ(User::Mission::IsReceiveList, (std::vector<float>{1, 0, 0, 1}));
}

}  // namespace
