/*
 * Collects a bonus pile of 20 coins in chunks and relaunches to see what returns: the rest of a
 * half-collected pile, or nothing once it is empty. Collected coins go to Const, the rest of the
 * pile to the release data, and a finished pile is marked by a flag in the user record;
 * CheckSaveReleaseData stores what changed.
 */
#include <gtest/gtest.h>

#include "FacilityFixture.h"
#include "shop/BonusObj.h"

using namespace platform;

namespace {

class BonusPileTest : public FacilityFixture {
  protected:
    BonusObj* MakePile() {
        GameObject* root = Make("bonus");
        auto* pile = root->AddComponent<BonusObj>();
        pile->rf.ActivationFloor = MakeFloor("area", root->transform());
        pile->rf.BonusObj = root;
        return pile;
    }
    // What the avatar's collecting action does per chunk: take it, then credit it.
    static void Collect(BonusObj* pile, int chunk) {
        CarriedPtr cash;
        ASSERT_TRUE(pile->Mountain()->TrySupplyRequest(cash, chunk));
        // Credited only after the take, so the last chunk's coins arrive when the pile has already
        // been marked for destruction.
        Const::GetCoin(static_cast<float>(static_cast<DummyCash*>(cash.get())->Value), CoinWay::Undefined);
    }
};

TEST_F(BonusPileTest, AHalfCollectedPileComesBackWithWhatWasLeft) {
    Relaunch();
    BonusObj* pile = MakePile();
    pile->Init();
    ASSERT_NE(pile->Mountain(), nullptr);
    EXPECT_EQ(pile->Mountain()->Value, 20);
    EXPECT_EQ(DetailOf(pile->rf.ActivationFloor.get())->TriggerType, TriggerType::Immidiate);
    // Three chunks of 2 make 6 coins, so 14 of the 20 must return, and the new pile counts 14 as
    // its full size.
    for (int i = 0; i < 3; ++i) Collect(pile, 2);
    Const::CheckSaveReleaseData();

    Relaunch();
    EXPECT_FLOAT_EQ(Const::Coin.Value, 6);
    BonusObj* again = MakePile();
    again->Init();
    ASSERT_NE(again->Mountain(), nullptr);
    EXPECT_EQ(again->Mountain()->Value, 14);
    EXPECT_EQ(again->Mountain()->MaxCount(), 14);
}

TEST_F(BonusPileTest, ACollectedPileNeverReturnsAndItsLastChunkIsKept) {
    Relaunch();
    BonusObj* pile = MakePile();
    pile->Init();
    CollisionDetail* area = DetailOf(pile->rf.ActivationFloor.get());  // lives until the frame ends
    // Ten chunks of 2 use up all 20.
    for (int i = 0; i < 10; ++i) Collect(pile, 2);
    EXPECT_TRUE(pile->gameObject()->IsDestroyed());
    EXPECT_EQ(area->Supplier, nullptr);
    Const::CheckSaveReleaseData();
    EXPECT_EQ(disk.CommitCount(), 1);  // flag, coins and document together

    Relaunch();
    EXPECT_FLOAT_EQ(Const::Coin.Value, 20);
    BonusObj* again = MakePile();
    again->Init();
    EXPECT_EQ(again->Mountain(), nullptr);
    EXPECT_TRUE(again->gameObject()->IsDestroyed());
}

TEST_F(BonusPileTest, AnEmptiedPileWhoseFlagWasLostStaysCollected) {
    Relaunch();
    // An entry for this pile with zeros at its end, while the release flag is absent: the entry
    // alone must keep the pile away.
    JsonSaveData::Data.ObjRlsSaveData.push_back(
        {static_cast<int32_t>(Const::BonusPileFacilityID), Const::BonusPileID, 0, 0});
    Const::ResetReleaseData();
    Const::LoadReleaseData();
    BonusObj* pile = MakePile();
    pile->Init();
    EXPECT_EQ(pile->Mountain(), nullptr);
    EXPECT_TRUE(pile->gameObject()->IsDestroyed());
    // Init must also have restored the flag, since after this save the next launch finds it in the
    // record.
    Const::CheckSaveReleaseData();
    Relaunch();
    EXPECT_EQ(User::Data::ReleaseIDList, std::vector<int32_t>{BonusObj::ReleaseFlagID});
}

}  // namespace
