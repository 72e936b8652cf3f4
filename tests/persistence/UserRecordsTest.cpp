/*
 * Takes the player, shop unlock and login bonus records from a fresh install through saving,
 * relaunching and loading again. Each record lives in static fields that StaticLoad fills from
 * Prefs, so the tests compare the fields, the committed values and the fields after another Boot.
 * Boot has to follow each Relaunch, which resets the fields and clears the loaded flag. The cases
 * also pin down which calls write at once, as EndTutorial and Unlock do, and which change memory
 * only, as the level setters do.
 */
#include <gtest/gtest.h>

#include "persistence/MasterShopData.h"
#include "persistence/SaveFixture.h"

using platform::Prefs;
using platform::PrefsValue;

namespace {

class UserRecordsTest : public SaveFixture {
  protected:
    // What the app controller does once per launch.
    static void Boot() {
        // Makes a second call in the same process do nothing, so fields changed since the load are
        // not overwritten; Relaunch clears the flag.
        if (User::isDataLoaded) return;
        User::Data::StaticLoad();
        User::ShopUnlockData::StaticLoad();
        User::isDataLoaded = true;
        User::Data::Initialize();
        User::LoginBonus::StaticLoad();
    }
};

TEST_F(UserRecordsTest, FreshInstallDefaultsAndTheirStoredForm) {
    Boot();
    EXPECT_EQ(User::Data::StageNo(), 1);
    EXPECT_EQ(User::Data::PowerLv(), 1);
    EXPECT_EQ(User::Data::StaminaLv(), 1);
    EXPECT_EQ(User::Data::CoinLv(), 1);
    EXPECT_EQ(User::Data::Lv.size(), 5u);
    EXPECT_EQ(User::Data::StartLv.size(), 5u);
    EXPECT_TRUE(User::ShopUnlockData::IsUnlock(0, 0));
    EXPECT_TRUE(User::Data::IsSoundActive);
    EXPECT_TRUE(User::Data::IsVibrationActive);
    EXPECT_EQ(User::Data::LastBootTime, "YYYYMMDD");

    User::Data::StaticSave();
    // The stored form depends on the field: a list becomes comma-joined text, Coin stays a float
    // and a bool becomes the integer 1.
    EXPECT_EQ(Stored().at("User+Data_Lv_key"), PrefsValue(std::string("1,1,1,1,1")));
    EXPECT_EQ(Stored().at("User+Data_Coin"), PrefsValue(0.0f));
    EXPECT_EQ(Stored().at("User+Data_IsSoundActive"), PrefsValue(1));
    EXPECT_EQ(Stored().at("User+Data_SaveStageID"), PrefsValue(-1));
    EXPECT_EQ(Stored().at("User+Data_CoinStr"), PrefsValue(std::string("0")));
    EXPECT_EQ(Stored().at("User+Data_CanUnlockSkinIDList_key"), PrefsValue(std::string("0")));
    EXPECT_EQ(Stored().at("User+Data_ReleaseIDList_key"), PrefsValue(std::string("")));
    EXPECT_EQ(Stored().count("User+Data_EndTutorialIDList_key"), 0u);  // empty dictionary: nothing
    // 24 fields, the empty dictionary writing nothing.
    EXPECT_EQ(Stored().size(), 23u);

    User::Data::Coin = 12.5f;
    User::Data::StageID = 4;
    User::Data::IsSoundActive = false;
    // Thirteen digits come back exactly as text; a float, with about seven significant digits,
    // could not hold them.
    User::Data::CoinStr = "1234567890123";
    User::Data::Lv = {3, 2, 1, 1, 1};
    User::Data::ReleaseIDList = {5, 8};
    User::Data::StaticSave();
    Relaunch();
    Boot();
    EXPECT_EQ(User::Data::Coin, 12.5f);
    // Stage numbers count from 1, so the saved StageID of 4 reads as stage 5.
    EXPECT_EQ(User::Data::StageNo(), 5);
    EXPECT_FALSE(User::Data::IsSoundActive);
    EXPECT_EQ(User::Data::CoinStr, "1234567890123");
    EXPECT_EQ(User::Data::PowerLv(), 3);
    EXPECT_EQ(User::Data::ReleaseIDList, (std::vector<int32_t>{5, 8}));
}

TEST_F(UserRecordsTest, ShortLevelListsAreLengthenedAndLevelOpsStayInMemory) {
    // Staged without a Save: Boot reads the values through Prefs while nothing is committed, which
    // the last check of this test relies on.
    Prefs::SetString("User+Data_Lv_key", "4");
    Prefs::SetString("User+Data_StartLv_key", "");
    Boot();
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{4, 1, 1, 1, 1}));
    // The two minimum lengths differ: Lv is filled with ones up to five entries, StartLv up to
    // four.
    EXPECT_EQ(User::Data::StartLv, (std::vector<float>{1, 1, 1, 1}));
    User::Data::LvAdd(0, 1.75f);
    EXPECT_EQ(User::Data::GetLv(0), 5);  // fraction dropped
    // The coin level is slot 2 of Lv, so the named setter and the list share one value.
    User::Data::SetCoinLv(9);
    EXPECT_EQ(User::Data::Lv[2], 9.0f);
    EXPECT_EQ(User::Data::GetLv(7), 0);  // past the end: guarded
    EXPECT_TRUE(Stored().empty());
}

TEST_F(UserRecordsTest, EndTutorialWritesOncePerStep) {
    Boot();
    User::Data::EndTutorial(1);
    User::Data::EndTutorial(3);
    // Taken after two real writes, so that the repeat of step 3 can be shown to add no commit.
    const int commits = disk.CommitCount();
    User::Data::EndTutorial(3);
    EXPECT_EQ(disk.CommitCount(), commits);
    EXPECT_TRUE(User::Data::IsEndTutorial(3));
    EXPECT_FALSE(User::Data::IsEndTutorial(2));
    EXPECT_EQ(Stored().at("User+Data_EndTutorialIDList_key"), PrefsValue(std::string("1,3")));
    // The dictionary is stored as a list of its ids plus one key per id with that entry's value,
    // here 1 for step 3.
    EXPECT_EQ(Stored().at("User+Data_EndTutorialIDList_3"), PrefsValue(1));
    Relaunch();
    Boot();
    EXPECT_TRUE(User::Data::IsEndTutorial(1));
    EXPECT_TRUE(User::Data::IsEndTutorial(3));
}

TEST_F(UserRecordsTest, UnlockAddsOnePairAndWritesOnce) {
    Boot();
    // Commits are counted from here, after Boot: three calls with one repeat must add exactly two.
    const int commits = disk.CommitCount();
    User::ShopUnlockData::Unlock(0, 3);
    User::ShopUnlockData::Unlock(0, 3);
    User::ShopUnlockData::Unlock(1, 3);
    EXPECT_EQ(disk.CommitCount(), commits + 2);
    EXPECT_EQ(User::ShopUnlockData::GetUnlockListByType(0), (std::vector<float>{0, 3}));
    // Type and id are parallel lists, read by position: 0,0,1 beside 0,3,3 gives the pairs (0,0),
    // (0,3) and (1,3), the first being the default unlock.
    EXPECT_EQ(Stored().at("User+ShopUnlockData_Type_key"), PrefsValue(std::string("0,0,1")));
    EXPECT_EQ(Stored().at("User+ShopUnlockData_Id_key"), PrefsValue(std::string("0,3,3")));
    EXPECT_FALSE(User::ShopUnlockData::IsUnlock(1, 0));
}

TEST_F(UserRecordsTest, HasUnlockItemWhenCoinsBuyARowNotYetUnlocked) {
    // The shop table is static and the fixture does not reset it, so the test clears it at both
    // ends to keep rows from leaking between tests.
    MasterShopData::Clear();
    EXPECT_FALSE(User::ShopUnlockData::HasUnlockItem());  // no table loaded
    MasterShopData skin1, skin2;
    skin1.type = 0, skin1.id = 1, skin1.value = 0;    // the default skin, unlocked from the start
    skin2.type = 0, skin2.id = 2, skin2.value = 100;  // item 1
    // Rows are keyed by type, then id. Table ids are one above the ids in the unlock record, so
    // row 2 is unlocked as item 1.
    MasterShopData::FormattedData[0][1] = skin1;
    MasterShopData::FormattedData[0][2] = skin2;
    User::Data::Coin = 99;
    EXPECT_FALSE(User::ShopUnlockData::HasUnlockItem());
    // Having exactly the price is enough; 99 was one short.
    User::Data::Coin = 100;
    EXPECT_TRUE(User::ShopUnlockData::HasUnlockItem());
    // With item 1 unlocked no locked row is left, so the answer is false whatever the coins.
    User::ShopUnlockData::Unlock(0, 1);
    EXPECT_FALSE(User::ShopUnlockData::HasUnlockItem());
    MasterShopData::Clear();
}

TEST_F(UserRecordsTest, LoginBonusOpensAgainAfterMoreThan24Hours) {
    Boot();
    EXPECT_TRUE(User::LoginBonus::CheckLoginBonus());
    User::LoginBonus::SaveReceiveLoginBonus();
    EXPECT_EQ(User::LoginBonus::LoginCnt, 1);
    EXPECT_FALSE(User::LoginBonus::CheckLoginBonus());
    User::LoginBonus::SaveReceiveLoginBonus();  // not yet: nothing
    EXPECT_EQ(User::LoginBonus::LoginCnt, 1);

    clock.Advance(24 * 3600);
    EXPECT_FALSE(User::LoginBonus::CheckLoginBonus());  // exactly a day is not more than a day
    clock.Advance(1);
    EXPECT_TRUE(User::LoginBonus::CheckLoginBonus());
    User::LoginBonus::SaveReceiveLoginBonus();
    EXPECT_EQ(User::LoginBonus::LoginCnt, 2);

    Relaunch();
    Boot();
    EXPECT_EQ(User::LoginBonus::LoginCnt, 2);
    // The stamp is that of the second claim. Relaunching does not move the fake clock, so it still
    // equals the current time.
    EXPECT_EQ(User::LoginBonus::LastLoginDay, platform::Clock::Now().ToText());
    EXPECT_FALSE(User::LoginBonus::CheckLoginBonus());
}

TEST_F(UserRecordsTest, AnUnreadableLoginStampCountsAsNeverReceived) {
    Prefs::SetString("User+LoginBonus_LastLoginDay", "2024-13-45T99");
    Prefs::SetInt("User+LoginBonus_LoginCnt", 4);
    Boot();
    EXPECT_TRUE(User::LoginBonus::CheckLoginBonus());
    User::LoginBonus::SaveReceiveLoginBonus();
    // The stored count of 4 survives the unreadable stamp and goes to 5. The claim also writes a
    // readable stamp, which closes the bonus again.
    EXPECT_EQ(User::LoginBonus::LoginCnt, 5);
    EXPECT_FALSE(User::LoginBonus::CheckLoginBonus());
}

}  // namespace
