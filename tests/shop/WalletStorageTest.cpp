/*
 * Checks a storage that holds a sum of money instead of a stack of items. Supplying turns part of
 * Value into a new cash token owned by the caller, and receiving adds a token's amount to Value.
 * Peeking shows the next payment chunk without spending it; the chunk size comes from the PayCount
 * setting.
 */
#include <gtest/gtest.h>

#include "FakeItem.h"
#include "persistence/ParameterContainer.h"
#include "shop/DummyCash.h"
#include "shop/WalletStorage.h"

namespace {

// The handle must hold a DummyCash; for another item the cast gives null and the read would be
// invalid.
int CashOf(const CarriedPtr& p) { return dynamic_cast<DummyCash*>(p.get())->Value; }

}  // namespace

class WalletStorageTest : public ::testing::Test {
  protected:
    // Some tests point the global at a container on their own stack, so it must be cleared before
    // the next test reads it.
    void TearDown() override { ParameterContainer::Inst = nullptr; }
};

TEST_F(WalletStorageTest, SupplyGivesAtMostTheValueAndOwnsTheToken) {
    WalletStorage w(100);
    w.Value = 7;
    int supplied = 0;
    w.AddEvent(nullptr, [&](ICarried* c) { supplied += static_cast<DummyCash*>(c)->Value; });

    CarriedPtr zero;
    ASSERT_TRUE(w.TrySupplyRequest(zero, 0));
    EXPECT_EQ(CashOf(zero), 0);
    EXPECT_EQ(w.Value, 7);

    CarriedPtr cash;
    // Only 7 of the 10 requested are there, so the token carries 7. The earlier zero token also
    // reached the subscriber but added nothing to its total.
    ASSERT_TRUE(w.TrySupplyRequest(cash, 10));
    EXPECT_EQ(CashOf(cash), 7);
    EXPECT_EQ(w.Value, 0);
    EXPECT_EQ(supplied, 7);
    EXPECT_EQ(cash.use_count(), 1);  // the caller's handle owns the token

    EXPECT_FALSE(w.TrySupplyRequest(cash, 10));
    EXPECT_FALSE(cash);
}

TEST_F(WalletStorageTest, NegativeSupplyCountDoesNotCreateMoney) {
    WalletStorage w(100);
    w.Value = 7;
    CarriedPtr cash;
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
    // Room is checked before the amount is added: 95 is below 100, so all 20 go in and Value ends
    // at 115. The next token is refused because the wallet is now full.
    EXPECT_TRUE(w.TryReceiveRequest(&twenty));
    EXPECT_EQ(w.Value, 115);
    EXPECT_TRUE(w.IsFull());
    EXPECT_FALSE(w.TryReceiveRequest(&twenty));
    EXPECT_EQ(w.Value, 115);
}

TEST_F(WalletStorageTest, PeekGivesOneChunkOfPayCount) {
    WalletStorage w(100);
    w.Value = 95;
    CarriedPtr cash;
    ASSERT_TRUE(w.TryPeek(cash));
    EXPECT_EQ(CashOf(cash), 10);
    EXPECT_EQ(w.Value, 95);
    w.Value = 0;
    EXPECT_FALSE(w.TryPeek(cash));
    EXPECT_FALSE(cash);

    ParameterContainer pc;
    pc.GameSetting.PayCount = 4;
    ParameterContainer::Inst = &pc;
    w.Value = 9;
    // 9 split into 4 payments is 2.25, rounded up to 3.
    ASSERT_TRUE(w.TryPeek(cash));
    EXPECT_EQ(CashOf(cash), 3);
}

TEST_F(WalletStorageTest, ChunkIsTheRoundedUpShare) {
    struct Case {
        int payCount, amount, chunk;
    } cases[] = {{10, 100, 10}, {10, 95, 10}, {10, 101, 11},
                 {10, 1, 1},    {10, 0, 0},   {3, 7, 3},
                 {1, 5, 5},     {0, 5, 5},    {10, 2147483647, 214748365}};
    // The chunk is amount / payCount rounded up, so 101 over 10 gives 11. A payCount of 0 acts
    // like 1, and the largest int must not overflow while rounding.
    for (const auto& c : cases) {
        ParameterContainer pc;
        pc.GameSetting.PayCount = c.payCount;
        ParameterContainer::Inst = &pc;
        EXPECT_EQ(WalletStorage::ChunkOf(c.amount), c.chunk) << c.payCount << " " << c.amount;
    }
    ParameterContainer::Inst = nullptr;
    EXPECT_EQ(WalletStorage::PayCount(), 10);
}
