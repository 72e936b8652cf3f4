/*
 * Checks how a customer picks a stand and an amount, and then its whole visit: walking to the
 * stand, taking items, queueing, paying and leaving. Some tests call InitBuyInfo directly on a
 * disabled customer to look at the choice alone; the others spawn a walking one and step the
 * clock. Both depend on DestCustomerCountDic in Game, the number of customers heading for each
 * kind: a choice raises it, a finished visit has lowered it again, and a kind that has reached
 * three is not chosen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/Random.h"
#include "shop/ShopBalloon.h"
#include "shop/ShopPeopleWorld.h"

namespace {

using namespace shop_people;
using platform::Vector3;

const Vector3 kEntrance{0, 0, 12};
const Vector3 kGreenStand{-6, 0, 6};
const Vector3 kRedStand{6, 0, 6};

class CustomerTest : public ShopPeopleWorld {
  protected:
    // A customer object whose routine has not started, for asking it to choose.
    Customer* MakeIdleCustomer() {
        auto* cus = Make("Customer")->AddComponent<Customer>();
        // Disabled before any frame runs, so the routine cannot make a choice of its own and
        // disturb the counts.
        cus->SetEnabled(false);
        return cus;
    }

    // A customer as the stage spawns it: at the entrance, with its walking character and balloon.
    Customer* Spawn() {
        Human* human = MakeHuman("Customer", kEntrance);
        auto* cus = human->gameObject()->AddComponent<Customer>();
        cus->rf.Human = human;
        // Attached before the first frame, since the customer writes its wish on the balloon as
        // soon as it has chosen.
        human->_balloon = Make("Balloon", human->transform())->AddComponent<ShopBalloon>();
        return cus;
    }
};

TEST_F(CustomerTest, ChoosesAmongStandsWithRoomForAnotherCustomer) {
    struct Case {
        const char* name;
        bool redOpen;
        int headingGreen;
        std::set<ItemID> allowed;
    };
    const Case cases[] = {
        {"both open, none heading", true, 0, {ItemID::EggGrean, ItemID::EggRed}},
        {"two heading for green still allow green", true, 2, {ItemID::EggGrean, ItemID::EggRed}},
        {"three heading for green leave red", true, 3, {ItemID::EggRed}},
        {"only green open", false, 1, {ItemID::EggGrean}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::Reset();
        // Stands from the previous case are dropped too, or the red one would still be around in
        // the case with only green open.
        stands.clear();
        OpenStand(ItemID::EggGrean, kGreenStand, 0);
        if (c.redOpen) OpenStand(ItemID::EggRed, kRedStand, 0);
        std::set<ItemID> chosen;
        std::set<int> counts;
        // With three equally likely amounts, sixty draws make a missed one practically impossible,
        // so the sets below can be compared exactly.
        for (int i = 0; i < 60; ++i) {
            // Set again for each draw because InitBuyInfo adds to it. Otherwise green would reach
            // three after a few draws and drop out of the choice.
            Game::Inst()->DestCustomerCountDic = {{ItemID::EggGrean, c.headingGreen}};
            Customer* cus = MakeIdleCustomer();
            ASSERT_TRUE(cus->InitBuyInfo());
            chosen.insert(cus->BuyItemID);
            counts.insert(cus->BuyItemCount);
            // The chosen kind goes up by exactly one: with three heading for green and red chosen,
            // red goes from 0 to 1.
            EXPECT_EQ(Game::Inst()->DestCustomerCountDic[cus->BuyItemID],
                      (cus->BuyItemID == ItemID::EggGrean ? c.headingGreen : 0) + 1);
            EXPECT_EQ(cus->_buyDestination, cus->BuyItemID == ItemID::EggGrean ? kGreenStand : kRedStand);
        }
        // Equality checks both ways: nothing outside the allowed kinds was chosen, and each
        // allowed kind came up.
        EXPECT_EQ(chosen, c.allowed);
        EXPECT_EQ(counts, (std::set<int>{1, 2, 3}));
    }
}

TEST_F(CustomerTest, NoStandWithRoomLeavesTheChoiceOpen) {
    OpenStand(ItemID::EggGrean, kGreenStand, 0);
    Game::Inst()->DestCustomerCountDic[ItemID::EggGrean] = 3;
    Customer* cus = MakeIdleCustomer();
    EXPECT_FALSE(cus->InitBuyInfo());
    EXPECT_EQ(cus->BuyItemID, ItemID::undefined);
    // A failed choice must not touch the count, or repeated tries would fill the stand with
    // customers who never come.
    EXPECT_EQ(Game::Inst()->DestCustomerCountDic[ItemID::EggGrean], 3);
}

TEST_F(CustomerTest, BuysQueuesIsServedAndWalksOut) {
    CashRegister* reg = MakeRegister();
    FakeStand& stand = OpenStand(ItemID::EggGrean, kGreenStand, 0);  // sold out for now
    int left = 0;
    Game::Inst()->OnCustomerLeave.Add([&] { ++left; });
    reg->Activate();

    Customer* cus = Spawn();
    // Turns false once the customer is destroyed. The raw pointer would dangle by then, so it is
    // not used after the last long step.
    platform::Ref<Customer> ref(cus);
    StepFrames(1);
    // The amount is random, from 1 to 3, so the expectations below are written in terms of it.
    const int want = cus->BuyItemCount;
    ASSERT_EQ(cus->BuyItemID, ItemID::EggGrean);
    EXPECT_EQ(Game::Inst()->DestCustomerCountDic[ItemID::EggGrean], 1);
    const ShopBalloon* balloon = cus->rf.Human->_balloon.get();
    EXPECT_EQ(balloon->Sprite(), "icon_egg_green");
    EXPECT_EQ(balloon->Text(), std::to_string(want));

    // An empty stand keeps the customer waiting there.
    StepSeconds(6);
    EXPECT_LT((cus->transform()->position() - kGreenStand).magnitude(), 0.2f);
    EXPECT_EQ(cus->Storage()->Count(), 0);

    // Four is more than the largest wish, so the customer stops at its own limit and not because
    // the stand ran out.
    Stock(stand, 4);
    StepSeconds(0.5f * want + 0.6f);  // the take polls every 0.5 s
    EXPECT_EQ(cus->Storage()->Count(), want);
    EXPECT_EQ(stand.Storage.Count(), 4 - want);
    // The balloon shows what is still missing, not what was taken.
    EXPECT_EQ(balloon->Text(), "0");

    StepSeconds(25);
    EXPECT_FALSE(ref);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(reg->Storage().Value, 5 * want);
    EXPECT_EQ(reg->LineUpCount(), 0);
    EXPECT_EQ(Game::Inst()->DestCustomerCountDic[ItemID::EggGrean], 0);
}

// A crowd at the stand or a clerk passing shoves a customer off the stand's floor halfway
// through its take. It walks back and takes the rest (taking, never giving back to the stand,
// though it holds that stand's kind), instead of waiting for ever with the shop behind it.
TEST_F(CustomerTest, PushedOffTheStandHalfwayItWalksBackAndTakesTheRest) {
    CashRegister* reg = MakeRegister();
    FakeStand& stand = OpenStand(ItemID::EggGrean, kGreenStand, 1);
    reg->Activate();
    Customer* cus = Spawn();
    platform::Ref<Customer> ref(cus);
    StepFrames(1);
    // Replaces the random amount once the choice is made. The storage got its limit from the old
    // amount, so it has to be raised as well.
    cus->BuyItemCount = 3;
    cus->Storage()->UpdateAmount(3);

    StepSeconds(6);
    ASSERT_EQ(cus->Storage()->Count(), 1) << "the one egg there was";
    cus->transform()->SetPosition(kGreenStand + Vector3{3, 0, 0});
    StepSeconds(0.5f);
    // Restocked only after the shove, so the two missing eggs can be taken only by coming back.
    Stock(stand, 4);
    // The highest count is kept because the load changes again later: at the register the eggs are
    // packed into one box.
    int most = 0;
    for (int i = 0; i < 40 && most < 3; ++i) {
        StepSeconds(0.1f);
        most = std::max(most, cus->Storage()->Count());
    }
    EXPECT_EQ(most, 3);
    // 1 + 4 - 3: an egg given back to the stand would leave more.
    EXPECT_EQ(stand.Storage.Count(), 2);

    StepSeconds(25);
    EXPECT_FALSE(ref) << "served and gone";
    EXPECT_EQ(reg->Storage().Value, 5 * 3);
}

TEST_F(CustomerTest, WaitsAtTheEntranceUntilAStandHasRoom) {
    MakeRegister();
    OpenStand(ItemID::EggGrean, kGreenStand, 0);
    Game::Inst()->DestCustomerCountDic[ItemID::EggGrean] = 3;
    Customer* cus = Spawn();
    StepSeconds(2);
    EXPECT_EQ(cus->BuyItemID, ItemID::undefined);
    EXPECT_LT((cus->transform()->position() - kEntrance).magnitude(), 0.01f);

    // Nothing tells the customer about the free place; it has to find it by looking again.
    Game::Inst()->DestCustomerCountDic[ItemID::EggGrean] = 2;
    StepSeconds(4);
    EXPECT_EQ(cus->BuyItemID, ItemID::EggGrean);
    // The limit equals the wish, which is what stops the customer from taking more than it asked
    // for.
    EXPECT_EQ(cus->Storage()->MaxCount(), cus->BuyItemCount);
    EXPECT_LT((cus->transform()->position() - kGreenStand).magnitude(), 0.2f);
}

}  // namespace
