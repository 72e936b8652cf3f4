/*
 * Moves characters on and off trigger areas frame by frame and checks when goods and money change
 * hands. Touching an area or calling CheckCarryAction starts work on the human's ItemQueue or
 * MoneyQueue, which passes one item or chunk at a time between the human and the receiver or
 * supplier named in the area's CollisionDetail. Immediate areas act on entry and finish when done,
 * while ordinary ones wait for CheckCarryAction and then poll until the human leaves. Areas point
 * at storages that are locals of the tests, so no frame may run once those are out of scope.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/EffectManager.h"
#include "framework/SingleCoroutineManager.h"
#include "persistence/AssetContainer.h"
#include "shop/ActivationFloor.h"
#include "shop/HumanFixture.h"
#include "shop/IActivate.h"
#include "shop/MoneyMountain.h"
#include "shop/MoneyStorage.h"

using namespace shop_test;
using platform::Vector3;

namespace {

// This has to match the step that StepFrames uses, because the tolerances below allow a wait to
// end up to one frame late.
constexpr float kFrame = 1.0f / 60.0f;

// Times between consecutive stamps.
std::vector<double> Gaps(const std::vector<double>& stamps) {
    std::vector<double> out;
    // Starting at 1 gives one gap fewer than there are stamps: 0.5, 1.0, 1.5 gives 0.5, 0.5. With
    // no stamp or a single one the result is empty.
    for (size_t i = 1; i < stamps.size(); ++i) out.push_back(stamps[i] - stamps[i - 1]);
    return out;
}

void ExpectGapsNear(const std::vector<double>& gaps, double interval) {
    // A wait resumes on the first frame at or after its time.
    for (double g : gaps) {
        // For an interval of 0.05 the accepted range is about 0.0499 to 0.0668. An empty list
        // passes without a check, so callers assert the number of stamps first.
        EXPECT_GE(g, interval - 1e-4);
        EXPECT_LE(g, interval + kFrame + 1e-4);
    }
}

struct CountingActivator : IActivate {
    int on = 0, off = 0;
    // The counters only grow, so a test can check entries and exits separately after the state has
    // gone back to inactive.
    bool IsActivating() const override { return on > off; }
    void Activate() override { ++on; }
    void Inactivate() override { ++off; }
};

class HandOverActionTest : public HumanFixture {};

TEST_F(HandOverActionTest, EmptyHandsTakeMeatEveryHalfSecondUpToThreeThenPollUntilLeaving) {
    StorageBase generator(12);
    Fill(generator, 6);
    MakeArea(Detail(ColliderID::Generator, TriggerType::undefined, ItemID::Meat, nullptr, &generator),
             {0, 0.5f, 0});
    Human* avatar = MakeHuman(ColliderID::Player, {0, 0.5f, 0});
    std::vector<double> landed;
    avatar->Storage->OnReceive().Add([&](ICarried*) { landed.push_back(Now()); });

    StepFrames(2);  // the contact begins; an ordinary area waits for the finger to lift
    EXPECT_EQ(avatar->Storage->Count(), 0);
    // The first landing is measured from here, which shows that even the first item takes the full
    // half second.
    const double lifted = Now();
    avatar->CheckCarryAction();
    EXPECT_EQ(avatar->CarryItemID, ItemID::Meat);

    StepSeconds(3);
    ASSERT_EQ(landed.size(), 3u);
    EXPECT_NEAR(landed[0] - lifted, 0.5, kFrame + 1e-4);
    ExpectGapsNear(Gaps(landed), 0.5);
    // Six items were filled in and the avatar holds three, its default capacity.
    EXPECT_EQ(generator.Count(), 3);
    EXPECT_TRUE(avatar->ItemQueue()->IsProcessing()) << "a full avatar keeps polling while it stays";

    // A free hand while it still stands there is used at the next poll.
    CarriedPtr out;
    // Taking an item straight out of the storage frees a slot without touching the action, so only
    // the running poll can notice it.
    avatar->Storage->TrySupplyRequest(out, 1);
    StepSeconds(1.1f);
    EXPECT_EQ(avatar->Storage->Count(), 3);
    EXPECT_EQ(generator.Count(), 2);

    avatar->transform()->SetPosition({10, 0.5f, 0});
    StepSeconds(0.6f);
    EXPECT_FALSE(avatar->ItemQueue()->IsProcessing());
    avatar->Storage->TrySupplyRequest(out, 1);
    avatar->transform()->SetPosition({0, 0.5f, 0});  // back without lifting the finger: no action
    StepSeconds(1);
    // A hand is free and the avatar is back in the area, yet the count stays at 2: leaving ended
    // the action, and contact alone does not start one on an ordinary area.
    EXPECT_EQ(generator.Count(), 2);
}

TEST_F(HandOverActionTest, BonusPileIsCollectedInTenChunksAndShowsTheTotal) {
    MoneyMountain pile;
    pile.Init(20);
    MakeArea(Detail(ColliderID::Item, TriggerType::Immidiate, ItemID::Money, nullptr, &pile), {0, 0.5f, 0});
    // The avatar starts outside the area so that the later move counts as an entry.
    Human* avatar = MakeHuman(ColliderID::Player, {5, 0.5f, 0});
    std::vector<double> stamps;
    std::vector<float> balance;
    const platform::EventToken token = Const::CoinRefresh.Add([&] {
        stamps.push_back(Now());
        balance.push_back(Const::Coin.Value);
    });
    // CoinRefresh is static and its listener captures locals of this test. The guard is declared
    // after those locals, so it removes the listener before they are destroyed, also when an
    // ASSERT returns early.
    struct Cleanup {
        platform::EventToken token;
        ~Cleanup() { Const::CoinRefresh.Remove(token); }
    } cleanup{token};

    StepFrames(1);
    avatar->transform()->SetPosition({0, 0.5f, 0});  // an immediate area acts on entry
    StepSeconds(1);

    ASSERT_EQ(balance.size(), 10u);
    // Each chunk is a tenth of the pile, 20 / 10 = 2, so the balance runs 2, 4, 6 up to 20.
    for (size_t i = 0; i < balance.size(); ++i) EXPECT_FLOAT_EQ(balance[i], 2.0f * (i + 1));
    ExpectGapsNear(Gaps(stamps), 0.05);
    EXPECT_EQ(pile.Value, 0);
    EXPECT_FALSE(avatar->MoneyQueue()->IsProcessing()) << "an immediate area forgets the avatar once done";

    std::vector<std::string> texts;
    engine.ForEachObject([&](platform::GameObject* o) {
        if (auto* t = o->GetComponent<FlyText>()) texts.push_back(t->Text);
    });
    // Ten chunks were credited but only one text appears, and it carries the sum.
    EXPECT_EQ(texts, std::vector<std::string>{"$20"});
    StepSeconds(1.1f);
    texts.clear();
    engine.ForEachObject([&](platform::GameObject* o) {
        if (o->GetComponent<FlyText>()) texts.push_back("left");
    });
    EXPECT_TRUE(texts.empty()) << "the fly text lives one second";
}

TEST_F(HandOverActionTest, MoneyVisualsFlyUnderTheEffectLayerAndGoOnArrival) {
    AssetContainer assets;
    AssetContainer* before = AssetContainer::Inst;
    AssetContainer::Inst = &assets;
    // The guard is declared after assets, so Inst points back to the former container before this
    // one is destroyed, whichever way the test ends.
    struct Restore {
        AssetContainer* before;
        ~Restore() { AssetContainer::Inst = before; }
    } restore{before};
    platform::GameObject* layer = Make("effect stage");
    EffectManager::Inst->EffectStage = layer->transform();
    int made = 0;
    // Stands in for the money prefab and counts its calls; the total of 10 below means one visual
    // per chunk.
    assets.Prefab.Money = [&](platform::Transform* parent) {
        ++made;
        return platform::GameObject::Create("money", parent);
    };
    MoneyMountain pile;
    pile.Init(20);
    MakeArea(Detail(ColliderID::Item, TriggerType::Immidiate, ItemID::Money, nullptr, &pile), {0, 0.5f, 0});
    Human* avatar = MakeHuman(ColliderID::Player, {5, 0.5f, 0});
    StepFrames(1);
    avatar->transform()->SetPosition({0, 0.5f, 0});
    StepSeconds(0.3f);
    // Ten chunks at 0.05 s take about half a second, so at 0.3 s the collection is still running
    // and visuals are in the air.
    EXPECT_GT(layer->transform()->childCount(), 0u);
    StepSeconds(1);
    EXPECT_EQ(made, 10);
    EXPECT_EQ(layer->transform()->childCount(), 0u);
}

TEST_F(HandOverActionTest, PaysThirtyFiveCoinsIntoAFloorOfAHundredInChunksOfTen) {
    MoneyStorage floor(100);
    MakeArea(Detail(ColliderID::ReleaseFloor, TriggerType::Immidiate, ItemID::Money, &floor, nullptr),
             {0, 0.5f, 0});
    Human* avatar = MakeHuman(ColliderID::Player, {5, 0.5f, 0});
    Const::Coin.Value = 35;
    std::vector<int> paid;
    floor.OnReceive().Add([&](ICarried*) { paid.push_back(floor.Value); });

    StepFrames(1);
    avatar->transform()->SetPosition({0, 0.5f, 0});
    StepSeconds(1);

    // Coins for three chunks of 10 leave 5, and the last chunk shrinks to that rest instead of
    // driving the balance below zero.
    EXPECT_EQ(paid, (std::vector<int>{10, 20, 30, 35}));
    EXPECT_FLOAT_EQ(Const::Coin.Value, 0);
    // The action ends although the floor still lacks 65, because there is nothing left to pay
    // with.
    EXPECT_FALSE(avatar->MoneyQueue()->IsProcessing());
}

TEST_F(HandOverActionTest, OnlyAvatarAndClerksSwitchTheRegisterSpot) {
    struct Case {
        ColliderID who;
        int expectOn;
    };
    // The customer is the counterexample: it crosses the same spot and must leave both counters at
    // 0.
    for (Case c : {Case{ColliderID::Clerk, 1}, Case{ColliderID::Player, 1}, Case{ColliderID::Customer, 0}}) {
        SCOPED_TRACE(ToString(c.who));
        CountingActivator reg;
        platform::GameObject* spot = Make("spot");
        spot->transform()->SetPosition({0, 0.5f, 0});
        auto* box = spot->AddComponent<platform::BoxCollider>();
        box->isTrigger = true;
        spot->AddComponent<ColliderInfo>();
        auto* floor = spot->AddComponent<ActivationFloor>();
        floor->Init(
            Detail(ColliderID::CashRegister, TriggerType::Immidiate, ItemID::undefined, nullptr, nullptr));
        // The floor keeps the address of a local that lives for one round of the loop.
        floor->AddActivate(&reg);
        Human* h = MakeHuman(c.who, {5, 0.5f, 0});

        StepFrames(1);
        h->transform()->SetPosition({0, 0.5f, 0});
        StepFrames(2);
        EXPECT_EQ(reg.on, c.expectOn);
        h->transform()->SetPosition({5, 0.5f, 0});
        StepFrames(2);
        EXPECT_EQ(reg.off, c.expectOn);
        // Clears the floor before its activator goes out of scope, and keeps this round's human
        // from touching the next round's spot.
        engine.DestroyAll();
    }
}

TEST_F(HandOverActionTest, LeavingOneAreaEndsTheActionsOfEveryArea) {
    StorageBase generator(12);
    Fill(generator, 12);
    MoneyMountain cash;  // the register's cash stack: an ordinary area that keeps polling
    cash.Init(0);
    // The generator box spans -2 to 2 on x and the cash box 1 to 2. At 1.5 the avatar touches
    // both; at -1, with a radius of 0.3, it touches only the generator.
    MakeArea(Detail(ColliderID::Generator, TriggerType::undefined, ItemID::Meat, nullptr, &generator),
             {0, 0.5f, 0}, {4, 1, 2});
    MakeArea(Detail(ColliderID::CashRegister, TriggerType::undefined, ItemID::Money, nullptr, &cash),
             {1.5f, 0.5f, 0}, {1, 1, 1});
    Human* avatar = MakeHuman(ColliderID::Player, {1.5f, 0.5f, 0}, 12);
    StepFrames(2);
    avatar->CheckCarryAction();
    StepSeconds(0.6f);
    ASSERT_TRUE(avatar->ItemQueue()->IsProcessing());
    ASSERT_TRUE(avatar->MoneyQueue()->IsProcessing());
    const int taken = avatar->Storage->Count();

    avatar->transform()->SetPosition({-1, 0.5f, 0});  // off the cash stack, still on the generator
    StepSeconds(0.6f);
    // The avatar never left the generator, yet its item action ends too: leaving an area cancels
    // whatever is running, not just the action that area started.
    EXPECT_FALSE(avatar->ItemQueue()->IsProcessing());
    EXPECT_FALSE(avatar->MoneyQueue()->IsProcessing());
    EXPECT_LE(avatar->Storage->Count(), taken + 1) << "a transfer already begun still lands";
    const int after = avatar->Storage->Count();
    StepSeconds(1);
    // Once the transfer in flight has landed, the count must stand still.
    EXPECT_EQ(avatar->Storage->Count(), after);
}

TEST_F(HandOverActionTest, CollectionWaitingAtAnEmptyStackTakesTheMoneyOnceItComes) {
    // Waiting on the register's cash stack before the first sale must not lock the chunk at 0.
    MoneyMountain cash;
    cash.Init(0);
    MakeArea(Detail(ColliderID::CashRegister, TriggerType::undefined, ItemID::Money, nullptr, &cash),
             {0, 0.5f, 0});
    Human* avatar = MakeHuman(ColliderID::Player, {0, 0.5f, 0});
    StepFrames(2);
    avatar->CheckCarryAction();
    StepSeconds(1);
    // The money arrives while the collection is already polling, so the chunk has to be worked out
    // from the new amount.
    cash.AddValue(30);
    StepSeconds(2);
    EXPECT_EQ(cash.Value, 0);
    EXPECT_FLOAT_EQ(Const::Coin.Value, 30);
}

TEST_F(HandOverActionTest, GivesOnlyItsOwnKindAndTakesAnyKindWithEmptyHands) {
    StorageBase eggs(12), meatInput(2);
    Fill(eggs, 5);
    MakeArea(
        Detail(ColliderID::ConverterMeatToEggG, TriggerType::undefined, ItemID::EggGrean, nullptr, &eggs),
        {10, 0.5f, 0});
    MakeArea(
        Detail(ColliderID::ConverterMeatToEggG, TriggerType::undefined, ItemID::Meat, &meatInput, nullptr),
        {0, 0.5f, 0});
    Human* avatar = MakeHuman(ColliderID::Player, {20, 0.5f, 0}, 4);
    Fill(*avatar->Storage, 3);
    // Fill bypasses the hand-over action, so the carried kind is set by hand to match the items.
    avatar->CarryItemID = ItemID::Meat;
    auto standAndLift = [&](float x) {
        avatar->transform()->SetPosition({x, 0.5f, 0});
        // The contact needs these frames to begin; a check made earlier would find no area to act
        // on.
        StepFrames(2);
        avatar->CheckCarryAction();
    };

    standAndLift(10);  // a free hand, but it holds meat: no eggs
    StepSeconds(1);
    EXPECT_EQ(eggs.Count(), 5);

    standAndLift(0);  // the input takes two and is full
    StepSeconds(1.5f);
    EXPECT_EQ(meatInput.Count(), 2);
    EXPECT_EQ(avatar->Storage->Count(), 1);
    CarriedPtr out;
    // Room for one more lets the polling give hand over the last meat, which empties the avatar's
    // hands.
    meatInput.TrySupplyRequest(out, 1);
    StepSeconds(0.6f);
    EXPECT_EQ(avatar->Storage->Count(), 0) << "an ordinary area keeps the give polling";
    EXPECT_EQ(avatar->CarryItemID, ItemID::Meat) << "the kind is kept when the hands empty";

    standAndLift(10);  // empty hands take any kind, once the ended give has noticed its end
    // Long enough for the old give to end and one egg to land, but not a second one.
    StepSeconds(1.1f);
    EXPECT_EQ(avatar->CarryItemID, ItemID::EggGrean);
    EXPECT_EQ(avatar->Storage->Count(), 1);
}

TEST_F(HandOverActionTest, AreasWithoutDetailDoNothing) {
    CountingActivator reg;
    ColliderInfo* bare = MakeArea(nullptr, {0, 0.5f, 0});
    auto* floor = bare->gameObject()->AddComponent<ActivationFloor>();
    // Init is skipped, so the link to the area's info is made here by hand.
    floor->colliderInfo = bare;
    floor->AddActivate(&reg);  // never Init: the area keeps no detail
    Human* clerk = MakeHuman(ColliderID::Clerk, {0, 0.5f, 0});
    StepFrames(2);
    clerk->CheckCarryAction();
    StepSeconds(1);
    EXPECT_EQ(reg.on, 0);
    // Neither the contact nor the explicit check may start an action when the area has no detail
    // to describe it.
    EXPECT_EQ(clerk->TokenCount(), 0u);
}

}  // namespace
