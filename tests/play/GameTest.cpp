/*
 * Exercises the state one play holds in Game: its one-shot start signal, what a reset clears, the
 * coins booked per source and the parameters reported for a play. Tests reach the play through
 * Game::Inst(), and Game::Reset() puts a new one in its place. User data and Game are both
 * process-wide, so the fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <variant>

#include "persistence/UserData.h"
#include "play/Const.h"
#include "play/Game.h"

namespace {

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        User::Data::Reset();
        Game::Reset();
    }
    void TearDown() override { User::Data::Reset(); }
};

TEST_F(GameTest, StartSignalRunsEachListenerOncePerPlay) {
    int a = 0, b = 0, late = 0;
    Game::Inst()->OnStartGame.Add([&] { ++a; });
    Game::Inst()->OnStartGame += [&] {
        ++b;
        // Added while raising: kept for the next raise.
        Game::Inst()->OnStartGame.Add([&] { ++late; });
    };
    Game::Inst()->OnStartGame.Invoke();
    Game::Inst()->OnStartGame.Invoke();
    Game::Inst()->OnStartGame();
    // The first raise runs a and b and queues the late listener, the second runs only that one,
    // and the third, through the call operator, finds nothing left.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(late, 1);
    EXPECT_TRUE(Game::Inst()->OnStartGame.Empty());

    // A new play starts with a fresh signal.
    Game::Reset();
    Game::Inst()->OnStartGame.Add([&] { ++a; });
    Game::Inst()->OnStartGame.Invoke();
    EXPECT_EQ(a, 2);
}

TEST_F(GameTest, AResetFromInsideTheStartSignalIsSafe) {
    Game* first = Game::Inst();
    int after = 0;
    // This listener replaces the play whose signal is still being raised; the one after it must
    // run all the same.
    first->OnStartGame.Add([] { Game::Reset(); });
    first->OnStartGame.Add([&] { ++after; });
    first->OnStartGame.Invoke();
    EXPECT_EQ(after, 1);
    EXPECT_NE(Game::Inst(), first);
}

TEST_F(GameTest, AResetStartsAnEmptyPlay) {
    Const::GetCoin(5, CoinWay::InGame);
    Game::Inst()->IsGameStart = true;
    Game::Inst()->RegisterCarryStartData({ItemID::Meat, {}, ColliderID::Generator, nullptr});
    Game::Reset();
    EXPECT_FALSE(Game::Inst()->IsGameStart);
    EXPECT_EQ(Game::Inst()->rouletteRatio, 1);
    EXPECT_TRUE(Game::Inst()->CoinDic.empty());
    EXPECT_TRUE(Game::Inst()->CarryStartDic.empty());
}

TEST_F(GameTest, BreakdownSumsAndTheRouletteBase) {
    Game* g = Game::Inst();
    EXPECT_EQ(g->GetCoinTotal(CoinWay::Mission), 0);
    EXPECT_EQ(g->ResultRouletteCoinValue(), 0);

    g->CoinDic[CoinWay::InGame] = 5;
    g->CoinDic[CoinWay::ResultRoulette] = 100;
    g->CoinDic[CoinWay::Undefined] = 7;
    // Coins under ResultRoulette and Undefined stay out of the base: of 5, 100 and 7 only the 5
    // counts.
    EXPECT_EQ(g->ResultRouletteCoinValue(), 5);
    g->CoinDic[CoinWay::ResultBonus] = 3;
    EXPECT_EQ(g->ResultRouletteCoinValue(), 8);
    EXPECT_EQ(g->GetUILevelCost(1), 100);
    EXPECT_EQ(g->GetUILevelCost(57), 100);
}

TEST_F(GameTest, PlayDataNamesTheParametersInOrder) {
    User::Data::CheckContainValue();
    User::Data::SetPowerLv(4);
    User::Data::SetStaminaLv(9);
    const auto params = Game::Inst()->GetPlayData("StartGame");
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params[0].Name, "IsWin");
    // std::get throws on another alternative, so this checks the stored type as well as the value.
    EXPECT_EQ(std::get<int64_t>(params[0].Param), 0);
    EXPECT_EQ(params[1].Name, "SizeLv");
    EXPECT_EQ(std::get<std::string>(params[1].Param), "4");
    EXPECT_EQ(params[2].Name, "BladeLv");
    // Power level 4 is expected twice; the stamina level 9 appears in no parameter.
    EXPECT_EQ(std::get<std::string>(params[2].Param), "4");
    EXPECT_EQ(params[3].Name, "Route");
    EXPECT_EQ(std::get<std::string>(params[3].Param), "StartGame");
}

}  // namespace
