#include <gtest/gtest.h>

#include <string>

#include "FacilityFixture.h"
#include "shop/ShopReleaseObject.h"

using namespace platform;

namespace {

class FacilityStoreTest : public FacilityFixture {
  protected:
    // Reads committed values only, so a change still in memory does not show up here. std::get
    // throws if the entry holds something other than text.
    std::string StoredDocument() const {
        auto it = disk.Committed().find("SaveDataJson");
        return it == disk.Committed().end() ? "" : std::get<std::string>(it->second);
    }
    // The placeholder text keeps a key that was never committed apart from a stored amount.
    std::string StoredText(const char* key) const {
        auto it = disk.Committed().find(key);
        return it == disk.Committed().end() ? "(absent)" : std::get<std::string>(it->second);
    }
    // FacilityID and ID together form the record key. Paid and ItemCount keep their defaults until
    // LoadReleaseData finds a record or a Save call changes them.
    ShopReleaseObject* MakeObject(FacilityID fac, int id, int cost) {
        auto* obj = Make("facility")->AddComponent<ShopReleaseObject>();
        obj->ReleaseData.FacilityID = fac;
        obj->ReleaseData.ID = id;
        obj->ReleaseData.Cost = cost;
        return obj;
    }
};

TEST_F(FacilityStoreTest, OneRecordPerObjectAndTheExactDocumentText) {
    Const::LoadReleaseData();
    ShopReleaseData data;
    data.FacilityID = FacilityID::EggGreanConverter;
    data.Paid = 20;
    Const::UpdateReleaseData(data);
    // The key is unchanged, so this second update must overwrite the first record. Appending would
    // give two entries for one facility and make the lookup ambiguous.
    data.Paid = 50;
    data.ItemCount = 3;
    Const::UpdateReleaseData(data);

    ASSERT_EQ(JsonSaveData::Data.ObjRlsSaveData.size(), 1u);
    const ReleaseSaveData* rec = Const::GetReleaseData(FacilityID::EggGreanConverter, 0);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->Paid, 50);
    // The ID is part of the key: the same facility with ID 1 has no record, and the lookup answers
    // null.
    EXPECT_EQ(Const::GetReleaseData(FacilityID::EggGreanConverter, 1), nullptr);

    Const::CheckSaveReleaseData();
    EXPECT_EQ(StoredDocument(), R"({"ObjRlsSaveData":[{"FacilityID":3000,"ID":0,"Paid":50,"ItemCount":3}]})");
}

// The document holds only amounts that read back as written: an update outside the read range
// is pinned as reading pins it, so a relaunch finds the very record the last session had.
TEST_F(FacilityStoreTest, AmountsOutsideTheReadRangeAreStoredAsTheyReadBack) {
    Const::LoadReleaseData();
    // Amounts are pinned to 0 through 1000000000: 1952522752 becomes 1000000000 and -5 becomes 0.
    Const::UpdateReleaseData(FacilityID::MeatGenerator, 0, 1952522752, -5);
    // The smallest int is spelled as a subtraction because 2147483648 alone does not fit an int.
    Const::UpdateReleaseData(FacilityID::EggGreanStand, 0, -2147483647 - 1, 2147483647);
    Const::CheckSaveReleaseData();
    const JsonSaveData inMemory = JsonSaveData::Data;
    EXPECT_EQ(StoredDocument(),
              R"({"ObjRlsSaveData":[{"FacilityID":1000,"ID":0,"Paid":1000000000,"ItemCount":0},)"
              R"({"FacilityID":2000,"ID":0,"Paid":0,"ItemCount":1000000000}]})");

    JsonSaveData read;
    ASSERT_TRUE(JsonSaveData::TryParse(StoredDocument(), read));
    // The record in memory must already be pinned, not just the written text. Otherwise the
    // running session and the next launch would work with different amounts.
    EXPECT_EQ(read.ToText(), inMemory.ToText());
}

TEST_F(FacilityStoreTest, AFrameOfChangesIsWrittenOnceAndNothingWhenUnchanged) {
    Const::LoadReleaseData();
    Const::CheckSaveReleaseData();
    // Loading alone marks nothing as changed, so the check has nothing to commit.
    EXPECT_EQ(disk.CommitCount(), 0);

    ShopReleaseObject* stand = MakeObject(FacilityID::EggGreanStand, 0, 100);
    ShopReleaseObject* gen = MakeObject(FacilityID::MeatGenerator, 0, 0);
    stand->SaveItemCount(4);
    gen->SavePaid(7);
    EXPECT_EQ(disk.CommitCount(), 0);  // nothing before the per-frame check
    Const::CheckSaveReleaseData();
    // The first check took both changes, so this one finds nothing new and the count stays at 1.
    Const::CheckSaveReleaseData();
    EXPECT_EQ(disk.CommitCount(), 1);
    // Records keep the order in which they were first made.
    EXPECT_EQ(StoredDocument(), R"({"ObjRlsSaveData":[{"FacilityID":2000,"ID":0,"Paid":0,"ItemCount":4},)"
                                R"({"FacilityID":1000,"ID":0,"Paid":7,"ItemCount":0}]})");
}

TEST_F(FacilityStoreTest, PaidAndCountsComeBackAfterARestart) {
    User::Data::StaticLoad();
    Const::LoadReleaseData();
    ShopReleaseObject* conv = MakeObject(FacilityID::EggGreanConverter, 0, 50);
    conv->SavePaid(30);
    conv->SaveItemCount(5);
    // Paid equals Cost here, the lowest amount that still counts as fully paid.
    MakeObject(FacilityID::EggRedConverter, 0, 50)->SavePaid(50);
    Const::CheckSaveReleaseData();

    Relaunch();
    // These are new objects under the old keys, so their amounts can come only from the stored
    // records.
    ShopReleaseObject* again = MakeObject(FacilityID::EggGreanConverter, 0, 50);
    ShopReleaseObject* red = MakeObject(FacilityID::EggRedConverter, 0, 50);
    ShopReleaseObject* fresh = MakeObject(FacilityID::EggGreanStand, 0, 100);
    again->LoadReleaseData();
    red->LoadReleaseData();
    fresh->LoadReleaseData();
    EXPECT_EQ(again->ReleaseData.Paid, 30);
    EXPECT_EQ(again->ReleaseData.ItemCount, 5);
    EXPECT_TRUE(again->IsDataLoaded());
    EXPECT_FALSE(fresh->IsDataLoaded());  // no record: looked up again later
    EXPECT_EQ(fresh->ReleaseData.Paid, 0);

    // Saved Paid >= Cost opens the object again; an unpaid one is hidden when it is not its turn.
    EXPECT_TRUE(red->ReleaseCheck(true));
    EXPECT_FALSE(fresh->ReleaseCheck(false));
    EXPECT_FALSE(fresh->gameObject()->activeSelf());

    // A record made later is found by the next check.
    fresh->SaveItemCount(2);
    // It shares its key with fresh, so it finds the record that fresh has just made in memory,
    // with no flush in between.
    ShopReleaseObject* late = MakeObject(FacilityID::EggGreanStand, 0, 100);
    late->LoadReleaseData();
    EXPECT_EQ(late->ReleaseData.ItemCount, 2);
}

// Stands for a facility whose Init must run once it opens.
struct CountingRelease : ShopReleaseObject {
    int inits = 0;
    void Init() override { ++inits; }
};

TEST_F(FacilityStoreTest, OpeningShowsAHiddenObjectAndStartsItOnce) {
    auto* obj = Make("stand")->AddComponent<CountingRelease>();
    // With nothing to pay, the flag passed to ReleaseCheck alone decides: false hides the object,
    // true shows it.
    obj->ReleaseData.Cost = 0;
    EXPECT_FALSE(obj->ReleaseCheck(false));
    EXPECT_FALSE(obj->gameObject()->activeSelf());
    EXPECT_TRUE(obj->ReleaseCheck(true));
    EXPECT_TRUE(obj->gameObject()->activeSelf());
    EXPECT_EQ(obj->inits, 1);
    // The object is already visible, so a repeated check reports it open without starting it
    // again.
    EXPECT_TRUE(obj->ReleaseCheck(true));
    EXPECT_EQ(obj->inits, 1);

    // Already shown (the stage starts it): opened without a second Init.
    auto* shown = Make("gen")->AddComponent<CountingRelease>();
    EXPECT_TRUE(shown->ReleaseCheck(true));
    // Init belongs to the step from hidden to shown. Running it here as well would start the
    // facility twice, since the stage starts visible ones.
    EXPECT_EQ(shown->inits, 0);
}

// Killed right after the flush: what was stored must be the document and the coins together.
TEST_F(FacilityStoreTest, CoinsAreStoredInTheSameFlushAsTheDocument) {
    // The main record has to be read before it may be written, so without this load the coins
    // would not be stored with the document.
    User::Data::StaticLoad();
    Const::LoadCoin();
    Const::LoadReleaseData();
    Const::GetCoin(120, CoinWay::Undefined);  // a collected cash stack
    ShopReleaseObject* floorObj = MakeObject(FacilityID::EggGreanConverter, 0, 50);
    // A payment into a floor through the number form, which leaves the texts stale.
    Const::UseCoin(Util::FloatInfinityNumber(40, 0));
    floorObj->SavePaid(40);
    Const::CheckSaveReleaseData();
    EXPECT_EQ(disk.CommitCount(), 1);

    Relaunch();
    // 120 collected less 40 paid leaves 80, while TotalCoin counts only what was earned and stays
    // at 120.
    EXPECT_FLOAT_EQ(Const::Coin.Value, 80);
    EXPECT_FLOAT_EQ(Const::TotalCoin.Value, 120);
    ASSERT_NE(Const::GetReleaseData(FacilityID::EggGreanConverter, 0), nullptr);
    EXPECT_EQ(Const::GetReleaseData(FacilityID::EggGreanConverter, 0)->Paid, 40);
}

TEST_F(FacilityStoreTest, AnUnreadMainRecordIsNeverWrittenOver) {
    platform::Prefs::SetString("User+Data_CoinStr", "900");
    platform::Prefs::Save();
    // StaticLoad is not called first, so the main record is still unread when the document is
    // flushed. The flush must store the document and leave the coin text alone, because writing
    // unloaded defaults would wipe the player's balance.
    Const::LoadReleaseData();
    MakeObject(FacilityID::MeatGenerator, 0, 0)->SavePaid(1);
    Const::CheckSaveReleaseData();
    EXPECT_EQ(StoredText("User+Data_CoinStr"), "900");
    EXPECT_NE(StoredDocument(), "");
}

}  // namespace
