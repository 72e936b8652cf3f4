/*
 * Checks the storages by direct calls, with no scene and no clock: item stacks, money stores that
 * hold one number, and the rules on which role may give or take. Items are fakes that carry only
 * an id, so stack order can be read back. Supplied things come out through a CarriedPtr, which
 * borrows an item but owns a cash token. Chunk sizes depend on the global
 * ParameterContainer::Inst, so tests that set it must also clear it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "persistence/ParameterContainer.h"
#include "shop/CustomerStorage.h"
#include "shop/DisplayStandStrage.h"
#include "shop/FacilityMap.h"
#include "shop/MoneyMountain.h"
#include "shop/MoneyStorage.h"
#include "shop/PlayerStorage.h"
#include "shop/StorageBase.h"
#include "shop/TriggerType.h"
#include "shop/WalletStorage.h"

namespace {

// Has no scene object and ignores every move, so a storage under test can rely on nothing but the
// pointer itself. The id shows which item came out.
struct FakeItem : ICarried {
    int id = 0;
    explicit FakeItem(int i) : id(i) {}
    void Init() override {}
    void SetActiveRigidBody(bool) override {}
    void RollMove(platform::Transform*, platform::Vector3) override {}
    void PassMove(platform::Transform*, platform::Vector3) override {}
    platform::GameObject* gameObject() const override { return nullptr; }
    platform::Transform* transform() const override { return nullptr; }
};

// The cast is unchecked, so the handle must hold a FakeItem. CashOf likewise needs a handle that
// holds a DummyCash.
int IdOf(const CarriedPtr& p) { return static_cast<FakeItem*>(p.get())->id; }
int CashOf(const CarriedPtr& p) { return dynamic_cast<DummyCash*>(p.get())->Value; }

// Ids run from 0 in creation order. The storages keep plain pointers, so the returned vector must
// stay alive while a storage holds its items; unique_ptr keeps each address fixed as the vector
// grows.
std::vector<std::unique_ptr<FakeItem>> MakeItems(int n) {
    std::vector<std::unique_ptr<FakeItem>> items;
    for (int i = 0; i < n; ++i) items.push_back(std::make_unique<FakeItem>(i));
    return items;
}

}  // namespace

TEST(StorageBaseTest, TakesUpToMaxCountAndSuppliesOneTopItemPerCall) {
    StorageBase s;
    auto items = MakeItems(13);
    std::vector<int> arrivals;
    std::vector<int> departures;
    s.AddEvent([&](ICarried* c) { arrivals.push_back(static_cast<FakeItem*>(c)->id); },
               [&](ICarried* c) { departures.push_back(static_cast<FakeItem*>(c)->id); });
    // A default stack holds 12. The thirteenth item is refused and fires no arrival callback,
    // which is why arrivals stays at 12.
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(s.TryReceiveRequest(items[i].get())) << i;
    EXPECT_TRUE(s.IsFull());
    EXPECT_FALSE(s.CanReceive(ColliderID::Player));
    EXPECT_FALSE(s.TryReceiveRequest(items[12].get()));
    EXPECT_EQ(s.Count(), 12);
    EXPECT_EQ(arrivals.size(), 12u);

    CarriedPtr out;
    // Peeking shows the top item, id 11, without removing it or firing a departure.
    ASSERT_TRUE(s.TryPeek(out));
    EXPECT_EQ(IdOf(out), 11);
    EXPECT_EQ(s.Count(), 12);

    // An item stack gives one item per call whatever count is asked, so asking for 5 leaves 11 and
    // frees one place.
    ASSERT_TRUE(s.TrySupplyRequest(out, 5));
    EXPECT_EQ(IdOf(out), 11);  // the most recent arrival
    EXPECT_EQ(s.Count(), 11);
    EXPECT_EQ(s.Capacity(), 1);
    EXPECT_EQ(departures, std::vector<int>{11});

    // A borrowed handle does not own the scene item.
    EXPECT_EQ(out.use_count(), 0);
}

TEST(StorageBaseTest, EmptyStackRefusesAndNullItemIsRefused) {
    StorageBase s;
    // Refusals must leave the handle empty, as callers may test it instead of the return value.
    CarriedPtr out = Borrow(nullptr);
    EXPECT_FALSE(s.CanSupply(ColliderID::Customer));
    EXPECT_FALSE(s.TrySupplyRequest(out, 1));
    EXPECT_FALSE(out);
    EXPECT_FALSE(s.TryPeek(out));
    EXPECT_FALSE(s.TryReceiveRequest(nullptr));
    EXPECT_EQ(s.Count(), 0);
}

TEST(StorageBaseTest, SubscribersAccumulateAndEmptyCallbacksAreSkipped) {
    StorageBase s(3);
    int a = 0, b = 0;
    // A second AddEvent adds to the first instead of replacing it. The null supply callbacks are
    // not stored, so OnSupply stays empty.
    s.AddEvent([&](ICarried*) { ++a; }, nullptr);
    s.AddEvent([&](ICarried*) { ++b; }, nullptr);
    FakeItem item(1);
    s.TryReceiveRequest(&item);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(s.OnSupply().Empty());
    s.UpdateAmount(1);
    EXPECT_TRUE(s.IsFull());
}

class WalletStorageTest : public ::testing::Test {
  protected:
    // Some tests point Inst at a local container. Clearing it here also covers a test that stops
    // early on a failed ASSERT, so the next one does not read a dead object.
    void TearDown() override { ParameterContainer::Inst = nullptr; }
};

TEST_F(WalletStorageTest, SupplyGivesAtMostTheValueAndOwnsTheToken) {
    WalletStorage w(100);
    w.Value = 7;
    int supplied = 0;
    w.AddEvent(nullptr, [&](ICarried* c) { supplied += static_cast<DummyCash*>(c)->Value; });

    CarriedPtr zero;
    // Asking for zero still succeeds while there is money, and yields a token worth 0.
    ASSERT_TRUE(w.TrySupplyRequest(zero, 0));
    EXPECT_EQ(CashOf(zero), 0);
    EXPECT_EQ(w.Value, 7);

    CarriedPtr cash;
    // The token is worth the smaller of request and balance: 10 asked of 7 gives 7.
    ASSERT_TRUE(w.TrySupplyRequest(cash, 10));
    EXPECT_EQ(CashOf(cash), 7);
    EXPECT_EQ(w.Value, 0);
    EXPECT_EQ(supplied, 7);
    EXPECT_EQ(cash.use_count(), 1);  // the caller's handle owns the token

    // An empty wallet refuses and clears the handle, so the token from the previous call does not
    // linger in it.
    EXPECT_FALSE(w.TrySupplyRequest(cash, 10));
    EXPECT_FALSE(cash);
}

TEST_F(WalletStorageTest, NegativeSupplyCountDoesNotCreateMoney) {
    WalletStorage w(100);
    w.Value = 7;
    CarriedPtr cash;
    // A negative count acts as zero. Plain subtraction would give 7 - (-5) = 12 and create money.
    ASSERT_TRUE(w.TrySupplyRequest(cash, -5));
    EXPECT_EQ(CashOf(cash), 0);
    EXPECT_EQ(w.Value, 7);
}

TEST_F(WalletStorageTest, ReceiveAddsWithoutClampingAndRefusesNonCash) {
    WalletStorage w(100);
    w.Value = 95;
    DummyCash twenty(20);
    FakeItem egg(1);
    EXPECT_FALSE(w.TryReceiveRequest(&egg));
    EXPECT_FALSE(w.TryReceiveRequest(nullptr));
    EXPECT_EQ(w.Value, 95);
    // The limit is tested before adding, not after: 95 is below 100, so all 20 go in and the
    // balance reaches 115. From then on the wallet is full and refuses.
    EXPECT_TRUE(w.TryReceiveRequest(&twenty));
    EXPECT_EQ(w.Value, 115);
    EXPECT_TRUE(w.IsFull());
    EXPECT_FALSE(w.TryReceiveRequest(&twenty));
    EXPECT_EQ(w.Value, 115);
}

TEST(MoneyMountainTest, AStackAtTheTopOfTheRangeStaysThereInsteadOfWrapping) {
    MoneyMountain pile;
    // The start value is 47 below the largest int, so adding 100 would overflow. Value and ceiling
    // both stop at 2147483647, and taking that same amount away lands exactly on 0.
    pile.Init(2147483600);
    pile.AddValue(100);
    EXPECT_EQ(pile.Value, 2147483647);
    EXPECT_EQ(pile.MaxCount(), 2147483647);
    pile.AddValue(-2147483647);
    EXPECT_EQ(pile.Value, 0);
}

TEST_F(WalletStorageTest, PeekGivesOneChunkOfPayCount) {
    WalletStorage w(100);
    w.Value = 95;
    CarriedPtr cash;
    ASSERT_TRUE(w.TryPeek(cash));
    // With no container set, PayCount is 10, so 95 splits into chunks of 9.5, rounded up to 10.
    EXPECT_EQ(CashOf(cash), 10);
    EXPECT_EQ(w.Value, 95);
    w.Value = 0;
    EXPECT_FALSE(w.TryPeek(cash));
    EXPECT_FALSE(cash);

    ParameterContainer pc;
    pc.GameSetting.PayCount = 4;
    // With a PayCount of 4, a balance of 9 gives 2.25, rounded up to 3.
    ParameterContainer::Inst = &pc;
    w.Value = 9;
    ASSERT_TRUE(w.TryPeek(cash));
    EXPECT_EQ(CashOf(cash), 3);
}

TEST_F(WalletStorageTest, ChunkIsTheRoundedUpShare) {
    // Rounding up lets PayCount chunks always cover the amount: 101 in tenths needs 11. A PayCount
    // of 0 behaves like 1, and the last row would overflow an int if the rounding were added
    // before the division.
    struct Case {
        int payCount, amount, chunk;
    } cases[] = {{10, 100, 10}, {10, 95, 10}, {10, 101, 11},
                 {10, 1, 1},    {10, 0, 0},   {3, 7, 3},
                 {1, 5, 5},     {0, 5, 5},    {10, 2147483647, 214748365}};
    for (const auto& c : cases) {
        ParameterContainer pc;
        pc.GameSetting.PayCount = c.payCount;
        ParameterContainer::Inst = &pc;
        EXPECT_EQ(WalletStorage::ChunkOf(c.amount), c.chunk) << c.payCount << " " << c.amount;
    }
    // The loop's containers are gone by now, so the pointer is cleared before PayCount falls back
    // to its default.
    ParameterContainer::Inst = nullptr;
    EXPECT_EQ(WalletStorage::PayCount(), 10);
}

TEST(RoleStorageTest, WhoMayGiveAndTake) {
    using C = ColliderID;
    PlayerStorage player(3);
    EXPECT_FALSE(player.CanReceive(C::DisplayStand));  // carriers never pick up from stands
    EXPECT_TRUE(player.CanReceive(C::Generator));
    EXPECT_TRUE(player.CanReceive(C::ConverterMeatToEggR));
    FakeItem egg(1);
    // Stock comes first, because an empty storage refuses everyone and would hide the role rule.
    // The same egg then goes into the stand and the basket, since the storages only borrow it.
    player.TryReceiveRequest(&egg);
    EXPECT_TRUE(player.CanSupply(C::DisplayStand));
    EXPECT_TRUE(player.CanSupply(C::ConverterMeatToEggG));
    EXPECT_FALSE(player.CanSupply(C::Generator));
    EXPECT_FALSE(player.CanSupply(C::Customer));

    DisplayStandStrage stand;
    EXPECT_EQ(stand.MaxCount(), 12);
    EXPECT_TRUE(stand.CanReceive(C::Player));
    EXPECT_TRUE(stand.CanReceive(C::Clerk));
    EXPECT_FALSE(stand.CanReceive(C::Customer));
    stand.TryReceiveRequest(&egg);
    EXPECT_FALSE(stand.CanSupply(C::Player));  // only customers take from stands
    EXPECT_TRUE(stand.CanSupply(C::Customer));

    CustomerStorage customer(1);
    EXPECT_TRUE(customer.CanReceive(C::DisplayStand));
    EXPECT_FALSE(customer.CanReceive(C::Player));
    customer.TryReceiveRequest(&egg);
    // A basket sized for one is full after one egg, so it stops taking from the stand.
    EXPECT_FALSE(customer.CanReceive(C::DisplayStand));
    EXPECT_TRUE(customer.CanSupply(C::CashRegister));

    MoneyStorage floor(100);
    EXPECT_TRUE(floor.CanReceive(C::Player));
    EXPECT_FALSE(floor.CanReceive(C::Clerk));  // clerks never pay into release floors
    EXPECT_FALSE(floor.CanSupply(C::Player));
    // At its target of 100 the floor swaps direction for the player: it stops receiving and can
    // supply.
    floor.Value = 100;
    EXPECT_FALSE(floor.CanReceive(C::Player));
    EXPECT_TRUE(floor.CanSupply(C::Player));
    EXPECT_FALSE(floor.CanSupply(C::Clerk));
}

// AddValue lifts value and ceiling together (20 + 15 = 35), so the pile stays full and accepts no
// deliveries. Supplying lowers only the value, to 31, and leaves the ceiling at 35.
TEST(RoleStorageTest, MoneyMountainCeilingFollowsItsValue) {
    MoneyMountain pile;
    pile.Init(20);
    EXPECT_EQ(pile.MaxCount(), 20);
    EXPECT_TRUE(pile.IsFull());
    EXPECT_FALSE(pile.CanReceive(ColliderID::Player));
    pile.AddValue(15);
    EXPECT_EQ(pile.Value, 35);
    EXPECT_EQ(pile.MaxCount(), 35);
    EXPECT_TRUE(pile.CanSupply(ColliderID::Player));
    EXPECT_FALSE(pile.CanSupply(ColliderID::Clerk));
    CarriedPtr cash;
    ASSERT_TRUE(pile.TrySupplyRequest(cash, 4));
    EXPECT_EQ(pile.Value, 31);
    EXPECT_EQ(pile.MaxCount(), 35);
}

TEST(FacilityMapTest, FloorsAndConverterFallback) {
    EXPECT_EQ(FacilityFloorID(FacilityID::EggRedStand), ColliderID::DisplayStand);
    EXPECT_EQ(FacilityFloorID(FacilityID::EggRedConverter), ColliderID::ConverterMeatToEggR);
    // Clerk gets the fallback floor, ConverterMeatToEggG.
    EXPECT_EQ(FacilityFloorID(FacilityID::Clerk), ColliderID::ConverterMeatToEggG);
    EXPECT_EQ(Fac2ColDic().size(), 6u);
    // Pins the number and the exact spellings, so renumbering or renaming these enumerators fails
    // here.
    EXPECT_EQ(static_cast<int>(FacilityID::EggRedConverter), 3001);
    EXPECT_STREQ(ToString(ItemID::EggGrean), "EggGrean");
    EXPECT_STREQ(ToString(TriggerType::Immidiate), "Immidiate");
}
