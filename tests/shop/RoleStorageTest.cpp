// Who may give to and take from each kind of storage, by collider identity.
#include <gtest/gtest.h>

#include "FakeItem.h"
#include "shop/CustomerStorage.h"
#include "shop/DisplayStandStrage.h"
#include "shop/MoneyStorage.h"
#include "shop/PlayerStorage.h"

// Each refusal by role is only telling when the storage's contents would allow the transfer, so
// the checks are ordered around filling each storage.
TEST(RoleStorageTest, WhoMayGiveAndTake) {
    using C = ColliderID;
    PlayerStorage player(3);
    EXPECT_FALSE(player.CanReceive(C::DisplayStand));  // carriers never pick up from stands
    EXPECT_TRUE(player.CanReceive(C::Generator));
    EXPECT_TRUE(player.CanReceive(C::ConverterMeatToEggR));
    FakeItem egg(1);
    // An empty stack can supply nobody. With an egg on board, the refusals for Generator and
    // Customer below come from their identity.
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
    // The same stand was accepted before the egg arrived; the refusal now comes from the limit of
    // one item.
    EXPECT_FALSE(customer.CanReceive(C::DisplayStand));
    EXPECT_TRUE(customer.CanSupply(C::CashRegister));

    MoneyStorage floor(100);
    EXPECT_TRUE(floor.CanReceive(C::Player));
    EXPECT_FALSE(floor.CanReceive(C::Clerk));  // clerks never pay into release floors
    EXPECT_FALSE(floor.CanSupply(C::Player));
    // At its price of 100 the floor changes direction for the player: no room to pay in, but cash
    // to take out. The clerk is still refused although the cash is there.
    floor.Value = 100;
    EXPECT_FALSE(floor.CanReceive(C::Player));
    EXPECT_TRUE(floor.CanSupply(C::Player));
    EXPECT_FALSE(floor.CanSupply(C::Clerk));
}
