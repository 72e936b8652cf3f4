#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "persistence/SaveFixture.h"
#include "play/Const.h"
#include "play/Game.h"

namespace {

class CoinTest : public SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        Const::CoinRefresh.Clear();
        Const::UnloadCoin();
        Game::Reset();
    }
    void TearDown() override {
        Const::CoinRefresh.Clear();
        Const::UnloadCoin();
        SaveFixture::TearDown();
    }

    // What the app controller does once per launch.
    static void Boot() {
        User::Data::StaticLoad();
        Const::LoadCoin();
    }

    // What a CoinRefresh listener can see at the moment it runs.
    struct Seen {
        float coin, total, inGame;
        std::string coinStr, score;
    };
    void Watch() {
        Const::CoinRefresh.Add([this] {
            seen.push_back({Const::Coin.Value, Const::TotalCoin.Value,
                            Game::Inst()->GetCoinTotal(CoinWay::InGame), User::Data::CoinStr,
                            User::Data::Score});
        });
    }
    std::vector<Seen> seen;
};

TEST_F(CoinTest, EarningRefreshesBalanceAndTextBeforeTheBreakdown) {
    Boot();
    Watch();
    Const::GetCoin(5, CoinWay::InGame);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].coin, 5);
    EXPECT_EQ(seen[0].total, 5);
    EXPECT_EQ(seen[0].coinStr, "5");
    EXPECT_EQ(seen[0].score, "5");
    EXPECT_EQ(seen[0].inGame, 0);  // not booked yet
    EXPECT_EQ(Game::Inst()->GetCoinTotal(CoinWay::InGame), 5);

    Const::GetCoin(5, CoinWay::InGame);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(Game::Inst()->GetCoinTotal(CoinWay::InGame), 10);
    EXPECT_EQ(Const::Coin.Value, 10);
}

TEST_F(CoinTest, EarningWithoutASourceLeavesTheBreakdownAlone) {
    Boot();
    Watch();
    Const::GetCoin(Util::FloatInfinityNumber(7.5f));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Const::Coin.Value, 7.5f);
    EXPECT_EQ(Const::TotalCoin.Value, 7.5f);
    EXPECT_EQ(User::Data::CoinStr, "7.5");
    EXPECT_TRUE(Game::Inst()->CoinDic.empty());
}

TEST_F(CoinTest, SpendingLowersTheBalanceNotTheTotalAndRefreshesTheTextAfterTheSignal) {
    Boot();
    Const::GetCoin(100, CoinWay::Undefined);
    Watch();
    Const::UseCoin(30);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].coin, 70);
    EXPECT_EQ(seen[0].coinStr, "100");  // the copy follows the signal
    EXPECT_EQ(Const::TotalCoin.Value, 100);
    EXPECT_EQ(User::Data::CoinStr, "70");
    EXPECT_EQ(User::Data::Score, "100");

    Const::UseCoin(Util::FloatInfinityNumber(20.0f));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(Const::Coin.Value, 50);
    EXPECT_EQ(Const::TotalCoin.Value, 100);
    EXPECT_EQ(User::Data::CoinStr, "50");
}

// An upgrade bought with coins saves the record at once; after a restart the price stays paid.
TEST_F(CoinTest, NumberFormSpendingSurvivesARestart) {
    User::Data::StaticLoad();
    User::Data::CoinStr = "100";
    User::Data::Score = "250";
    User::Data::StaticSave();
    Relaunch();
    Const::UnloadCoin();
    Boot();
    ASSERT_EQ(Const::Coin.Value, 100);

    Const::UseCoin(Util::FloatInfinityNumber(40.0f));
    User::Data::StaticSave();

    Relaunch();
    Const::UnloadCoin();
    Boot();
    EXPECT_EQ(Const::Coin.Value, 60);
    EXPECT_EQ(Const::TotalCoin.Value, 250);
}

// A balance text that is not a finite amount of at least 0 is damaged: read as 0, but the stored
// text survives under an aside key before the next write replaces it.
TEST_F(CoinTest, ADamagedBalanceTextIsKeptAsideAndReadAsZero) {
    struct Case {
        const char* coinStr;
        float coin;
        bool damaged;
    };
    const Case cases[] = {
        {"12.5", 12.5f, false}, {"0", 0, false},       {"1.5E+20", 1.5e20f, false},
        {"abc", 0, true},       {"12abc", 0, true},    {"", 0, true},
        {"NaN", 0, true},       {"Infinity", 0, true}, {"1e39", 0, true},
        {"-Infinity", 0, true}, {"-5", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coinStr);
        platform::Debug::ClearCaptured();
        Relaunch();
        platform::Prefs::DeleteAll();
        platform::Prefs::SetString("User+Data_CoinStr", c.coinStr);
        platform::Prefs::SetString("User+Data_Score", "1E+21");
        platform::Prefs::Save();
        Const::UnloadCoin();
        Boot();
        EXPECT_TRUE(Const::IsCoinLoaded());
        EXPECT_EQ(Const::Coin.Value, c.coin);
        EXPECT_EQ(Const::TotalCoin.Value, 1e21f);
        EXPECT_EQ(platform::Debug::Contains("User+Data_CoinStr (", platform::LogLevel::Error), c.damaged);
        const auto aside = Stored().find("User+Data_CoinStr.damaged.1");
        ASSERT_EQ(aside != Stored().end(), c.damaged);
        if (c.damaged) {
            EXPECT_EQ(std::get<std::string>(aside->second), c.coinStr);
        }

        // The next save writes the balance it has; the copy stays.
        User::Data::StaticSave();
        EXPECT_EQ(Stored().count("User+Data_CoinStr.damaged.1"), c.damaged ? 1u : 0u);
    }
}

TEST_F(CoinTest, ASecondDamageIsKeptBesideTheFirstAndANumberKindIsDamageToo) {
    platform::Prefs::SetString("User+Data_Score", "oops");
    platform::Prefs::SetInt("User+Data_CoinStr", 250);  // a number where its text belongs
    platform::Prefs::Save();
    Boot();
    EXPECT_EQ(Const::Coin.Value, 0);
    EXPECT_EQ(std::get<std::string>(Stored().at("User+Data_CoinStr.damaged.1")), "250");
    EXPECT_EQ(std::get<std::string>(Stored().at("User+Data_Score.damaged.1")), "oops");
    User::Data::StaticSave();

    Relaunch();
    platform::Prefs::SetString("User+Data_Score", "again");
    platform::Prefs::Save();
    Const::UnloadCoin();
    Boot();
    EXPECT_EQ(std::get<std::string>(Stored().at("User+Data_Score.damaged.1")), "oops");
    EXPECT_EQ(std::get<std::string>(Stored().at("User+Data_Score.damaged.2")), "again");
}

// Coins held plus everything paid into floors were all earned: a smaller total is raised to it.
TEST_F(CoinTest, ATotalBelowCoinsAndPaidIsRaisedToTheirSum) {
    const std::tuple<const char*, float, const char*> cases[] = {
        {"150", 150,
         R"({"ObjRlsSaveData":[{"FacilityID":3000,"ID":0,"Paid":30,"ItemCount":0},)"
         R"({"FacilityID":2000,"ID":0,"Paid":20,"ItemCount":5}]})"},
        {"40", 150,
         R"({"ObjRlsSaveData":[{"FacilityID":3000,"ID":0,"Paid":30,"ItemCount":0},)"
         R"({"FacilityID":2000,"ID":0,"Paid":20,"ItemCount":5}]})"},
        {"500", 500, R"({"ObjRlsSaveData":[]})"},
    };
    for (const auto& [score, total, doc] : cases) {
        SCOPED_TRACE(score);
        platform::Debug::ClearCaptured();
        Relaunch();
        platform::Prefs::SetString("User+Data_CoinStr", "100");
        platform::Prefs::SetString("User+Data_Score", score);
        platform::Prefs::SetString("SaveDataJson", doc);
        platform::Prefs::Save();
        Const::UnloadCoin();
        User::Data::StaticLoad();
        JsonSaveData::Load();
        Const::LoadCoin();
        EXPECT_EQ(Const::TotalCoin.Value, total);
        EXPECT_EQ(User::Data::Score, Const::TotalCoin.ToStringRaw());
        EXPECT_EQ(platform::Debug::Contains("is below coins 100 + paid 50", platform::LogLevel::Warning),
                  std::string(score) == "40");
    }
}

TEST_F(CoinTest, ASceneReloadKeepsTheBalanceInMemory) {
    Boot();
    Const::GetCoin(40, CoinWay::InGame);
    User::Data::CoinStr = "999";  // a stale copy must not win over the live balance
    Const::LoadCoin();
    EXPECT_EQ(Const::Coin.Value, 40);
}

// The record's texts always come back to the balance, even where the balance did not move and
// the record was written over meanwhile (a reset record, a load).
TEST_F(CoinTest, SavingCopiesTheBalanceIntoTheRecordEvenWhenItDidNotMove) {
    Boot();
    Const::GetCoin(5, CoinWay::InGame);
    Const::UseCoin(2);
    EXPECT_EQ(User::Data::CoinStr, "3");
    EXPECT_EQ(User::Data::Score, "5");
    User::Data::CoinStr = "0";
    User::Data::Score = "0";
    Const::SaveCoin();
    EXPECT_EQ(User::Data::CoinStr, "3");
    EXPECT_EQ(User::Data::Score, "5");
    Const::UnloadCoin();  // the balance back to 0: its text must follow
    Const::SaveCoin();
    EXPECT_EQ(User::Data::CoinStr, "0");
    EXPECT_EQ(User::Data::Score, "0");
}

TEST_F(CoinTest, RewardedAdRouteParameters) {
    auto withSkin = Const::GetEventRouteParam("Title", "SkinUnlock", std::string("3"));
    ASSERT_EQ(withSkin.size(), 3u);
    EXPECT_EQ(withSkin[0].Name, "env");
    EXPECT_EQ(withSkin[0].Value, "Title");
    EXPECT_EQ(withSkin[1].Name, "event");
    EXPECT_EQ(withSkin[1].Value, "SkinUnlock");
    EXPECT_EQ(withSkin[2].Name, "skin");
    EXPECT_EQ(withSkin[2].Value, "3");
    EXPECT_EQ(Const::GetEventRouteParam("Title", "SkinUnlock").size(), 2u);
}

}  // namespace
