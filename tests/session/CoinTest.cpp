/*
 * Follows coins through earning, spending, saving and loading. Const holds the live balance and
 * the total ever earned, User::Data holds both as texts for the store, and Game keeps a breakdown
 * by source. A launch loads the record first and then parses the texts into numbers. CoinRefresh
 * listeners run in the middle of a change, so the tests record what a listener sees at that moment
 * and compare it with the state afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/SaveFixture.h"
#include "session/Const.h"
#include "session/Game.h"

namespace {

class CoinTest : public SaveFixture {
  protected:
    // The listeners and the balance are static. A balance left by an earlier test would make
    // LoadCoin keep it instead of parsing this test's texts.
    void SetUp() override {
        SaveFixture::SetUp();
        Const::CoinRefresh.Clear();
        Const::UnloadCoin();
        Game::Reset();
    }
    void TearDown() override {
        // Listeners added by Watch hold this fixture and must go before it does.
        Const::CoinRefresh.Clear();
        Const::UnloadCoin();
        SaveFixture::TearDown();
    }

    // What the app controller does once per launch.
    static void Boot() {
        // This order matters: LoadCoin parses the texts that StaticLoad brings in.
        User::Data::StaticLoad();
        Const::LoadCoin();
    }

    // What a CoinRefresh listener can see at the moment it runs.
    struct Seen {
        float coin, total, inGame;
        std::string coinStr, score;
    };
    void Watch() {
        // Values are copied when the signal fires, since reading them later would hide the order
        // of the updates.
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
    // Added after the first 100 coins, so seen holds only the spending.
    Watch();
    Const::UseCoin(30);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].coin, 70);
    EXPECT_EQ(seen[0].coinStr, "100");  // the copy follows the signal
    EXPECT_EQ(Const::TotalCoin.Value, 100);
    EXPECT_EQ(User::Data::CoinStr, "70");
    EXPECT_EQ(User::Data::Score, "100");

    // The other overload, taking the game's number type: 70 - 20 leaves 50, and the total stays at
    // 100.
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
    // Drops the balance in memory, so Boot has to take it from the stored text.
    Const::UnloadCoin();
    Boot();
    ASSERT_EQ(Const::Coin.Value, 100);

    Const::UseCoin(Util::FloatInfinityNumber(40.0f));
    User::Data::StaticSave();

    Relaunch();
    Const::UnloadCoin();
    Boot();
    // 100 - 40 = 60 came back from the store; the total of 250 is not touched by spending.
    EXPECT_EQ(Const::Coin.Value, 60);
    EXPECT_EQ(Const::TotalCoin.Value, 250);
}

TEST_F(CoinTest, LoadingParsesTheSaveTextsAndReadsGarbageAsZero) {
    struct Case {
        const char* coinStr;
        float coin;
        bool logsError;
    };
    // A text must be a number as a whole: "12abc" gives 0, not 12. Empty text and "NaN" also give
    // 0 with an error, while a plain "0" is valid and logs nothing.
    const Case cases[] = {
        {"12.5", 12.5f, false}, {"0", 0, false},    {"1.5E+20", 1.5e20f, false},
        {"abc", 0, true},       {"12abc", 0, true}, {"", 0, true},
        {"NaN", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coinStr);
        // Without clearing, an error logged by an earlier case would count for this one.
        platform::Debug::ClearCaptured();
        // LoadCoin keeps a balance that is already loaded, so each case must start unloaded.
        Const::UnloadCoin();
        User::Data::CoinStr = c.coinStr;
        User::Data::Score = "300";
        Const::LoadCoin();
        EXPECT_TRUE(Const::IsCoinLoaded());
        EXPECT_EQ(Const::Coin.Value, c.coin);
        EXPECT_EQ(Const::TotalCoin.Value, 300);
        EXPECT_EQ(platform::Debug::Contains("CoinStr is not a number", platform::LogLevel::Error),
                  c.logsError);
    }
}

TEST_F(CoinTest, ASceneReloadKeepsTheBalanceInMemory) {
    Boot();
    Const::GetCoin(40, CoinWay::InGame);
    User::Data::CoinStr = "999";  // a stale copy must not win over the live balance
    Const::LoadCoin();
    EXPECT_EQ(Const::Coin.Value, 40);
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
    // Without a skin the third parameter is left out, not sent empty.
    EXPECT_EQ(Const::GetEventRouteParam("Title", "SkinUnlock").size(), 2u);
}

}  // namespace
