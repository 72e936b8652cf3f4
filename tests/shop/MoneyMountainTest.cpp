/*
 * Checks that a money pile's ceiling rises with its value, stays up when cash is taken, and never
 * wraps past the int range.
 */
#include <gtest/gtest.h>

#include "shop/MoneyMountain.h"

TEST(MoneyMountainTest, AStackAtTheTopOfTheRangeStaysThereInsteadOfWrapping) {
    MoneyMountain pile;
    pile.Init(2147483600);
    // 2147483600 + 100 would pass the int maximum by 53, so the sum is capped there.
    pile.AddValue(100);
    EXPECT_EQ(pile.Value, 2147483647);
    EXPECT_EQ(pile.MaxCount(), 2147483647);
    pile.AddValue(-2147483647);
    EXPECT_EQ(pile.Value, 0);
}

TEST(MoneyMountainTest, ItsCeilingFollowsItsValue) {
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
