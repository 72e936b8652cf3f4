/*
 * Runs a generator, a meat-to-egg converter and a display stand in simulated time and checks their
 * stock, saved counts and the carry tasks they register with Game. Each test builds a facility
 * through a Make helper, calls Init once its fields are wired, then moves the clock with
 * StepSeconds and reads the storages. A saved count goes in through ReleaseData.ItemCount before
 * Init and is read back through Const::GetReleaseData. Timed checks sit a little before and after
 * the expected moment, so the length of a frame does not decide the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FacilityFixture.h"
#include "platform/Animator.h"
#include "platform/Rigidbody.h"
#include "shop/CarryItem.h"
#include "shop/ConvertPlayer.h"
#include "shop/DisplayStand.h"
#include "shop/ItemConverter.h"
#include "shop/ItemGenerator.h"
#include "shop/ShopBalloon.h"

using namespace platform;

namespace {

class ProducerTest : public FacilityFixture {
  protected:
    Transform* Node(const char* name, Transform* parent, Vector3 local) {
        Transform* t = Make(name, parent)->transform();
        t->SetLocalPosition(local);
        return t;
    }
    // Uses the same prefab table the facilities draw from, with no parent. Init is not called
    // here; a test that needs it calls it before delivery.
    CarryItem* MakeItem(ItemID id) {
        return assets.Prefab.CarryItemDic[id](nullptr)->GetComponent<CarryItem>();
    }
    // Returns -1 when there is no record, so a missing save cannot pass for a saved count of zero.
    static int SavedCount(FacilityID fac) {
        const ReleaseSaveData* rec = Const::GetReleaseData(fac, 0);
        return rec ? rec->ItemCount : -1;
    }

    ItemGenerator* MakeGenerator() {
        GameObject* root = Make("generator");
        auto* gen = root->AddComponent<ItemGenerator>();
        gen->ReleaseData.FacilityID = FacilityID::MeatGenerator;
        gen->_item = assets.Prefab.CarryItemDic[ItemID::Meat];
        // Order matters: products appear at index 0 and stay parented to it, while index 1 is
        // where they land.
        gen->_generatePoints = {Node("appear", root->transform(), {0, 1, 0}),
                                Node("land", root->transform(), {1, 0, 0})};
        gen->ClerkPosTr = Node("clerk", root->transform(), {0, 0, -2});
        gen->_activationFloor = MakeFloor("floor", root->transform());
        return gen;
    }

    // Wires a converter but leaves Init to the test, because savedCount has to be in ReleaseData
    // before Init restores the output pile. It also sets animal and eatingFx, so those members are
    // valid only after this call and follow the latest converter.
    ItemConverter* MakeConverter(int savedCount = 0) {
        GameObject* root = Make("converter");
        root->transform()->SetPosition({10, 0, 0});
        auto* conv = root->AddComponent<ItemConverter>();
        conv->ReleaseData.FacilityID = FacilityID::EggGreanConverter;
        conv->ReleaseData.ItemCount = savedCount;
        conv->_inrf.ImportFloor = MakeFloor("in", root->transform());
        conv->_inrf.ImportTrList = {Node("hop", root->transform(), {0, 1, 0}),
                                    Node("swallow", root->transform(), {0, 0, 1})};
        conv->_inrf.ClerkPosTr = Node("inClerk", root->transform(), {-1, 0, 0});
        conv->_outrf.ExportFloor = MakeFloor("out", root->transform());
        // Index 1 is the pile that restored eggs are parented to; index 0 is where new ones
        // appear.
        conv->_outrf.ExportTrList = {Node("appear", root->transform(), {2, 1, 0}),
                                     Node("pile", root->transform(), {3, 0, 0})};
        conv->_outrf.Item = assets.Prefab.CarryItemDic[ItemID::EggGrean];
        conv->_outrf.ClerkPosTr = Node("outClerk", root->transform(), {4, 0, 0});
        GameObject* animalObj = Make("animal", root->transform());
        animal = animalObj->AddComponent<ConvertPlayer>();
        animal->Anim = animalObj->AddComponent<Animator>();
        eatingFx = Make("crumbs", root->transform());
        // Starts hidden so that a test can see eating switch it on. The same object is in both
        // lists below: the start of eating shows it and the end hides it.
        eatingFx->SetActive(false);
        animal->ActiveStartConvertObjList = {eatingFx};
        animal->ActiveEndConvertObjList = {eatingFx};
        conv->_convertPlayer = animal;
        return conv;
    }

    // Gives the stand twelve slots half a unit apart, so slot i lies at x = 0.5 * i (slot 4 at
    // 2.0), and three customer places at x = 0, 1 and 2. The different x values let a test tell
    // slots and places apart by position alone.
    DisplayStand* MakeStand(ItemID id, int savedCount) {
        GameObject* root = Make("stand");
        auto* stand = root->AddComponent<DisplayStand>();
        // An id other than EggGrean gets the EggRedStand record.
        stand->ReleaseData.FacilityID =
            id == ItemID::EggGrean ? FacilityID::EggGreanStand : FacilityID::EggRedStand;
        stand->ReleaseData.ItemCount = savedCount;
        stand->_itemID = id;
        stand->_activateFloor = MakeFloor("floor", root->transform());
        for (int i = 0; i < 12; ++i)
            stand->_displayPosList.push_back(Node("slot", root->transform(), {0.5f * i, 1, 0}));
        for (int i = 0; i < 3; ++i)
            stand->_CustomerPosList.push_back(
                Node("place", root->transform(), {static_cast<float>(i), 0, 3}));
        stand->_clerkPosTr = Node("clerk", root->transform(), {0, 0, -1});
        stand->_balloon = root->AddComponent<ShopBalloon>();
        return stand;
    }

    // Both are null until MakeConverter runs; the scene objects belong to the world, not to the
    // fixture.
    ConvertPlayer* animal = nullptr;
    GameObject* eatingFx = nullptr;
};

TEST_F(ProducerTest, AGeneratorFillsToTwelveAndReplacesWhatIsTaken) {
    ItemGenerator* gen = MakeGenerator();
    gen->Init();
    EXPECT_EQ(DetailOf(gen->_activationFloor.get())->ID, ColliderID::Generator);
    EXPECT_EQ(DetailOf(gen->_activationFloor.get())->Supplier, gen->Storage());
    ASSERT_EQ(Game::Inst()->CarryStartDic.size(), 1u);
    EXPECT_EQ(Game::Inst()->CarryStartDic[0].ID, ColliderID::Generator);
    EXPECT_EQ(Game::Inst()->CarryStartDic[0].ItemID, ItemID::Meat);

    // One product arrives per second, so 11.5 s gives 11 and 12.5 s gives 12. The generator then
    // stops with nothing owed, because the storage is full.
    StepSeconds(11.5f);
    EXPECT_EQ(gen->Storage()->Count(), 11);
    StepSeconds(1);
    EXPECT_EQ(gen->Storage()->Count(), 12);
    EXPECT_FALSE(gen->Generator()->IsGenerating());
    EXPECT_EQ(gen->Generator()->RestGenCount(), 0);
    // Landed products pile up physically, and stay under the appear point.
    auto* first = dynamic_cast<CarryItem*>(gen->Storage()->Items()[0]);
    EXPECT_FALSE(first->rf.Body->isKinematic());
    EXPECT_EQ(first->transform()->parent(), gen->_generatePoints[0].get());

    CarriedPtr taken;
    // Taking one saves the new count at once, before any time passes: 12 - 1 = 11. It also starts
    // a fresh one-second wait, so the stock is still 11 after 0.9 s and back to 12 after 1.1 s.
    ASSERT_TRUE(gen->Storage()->TrySupplyRequest(taken, 1));
    EXPECT_EQ(SavedCount(FacilityID::MeatGenerator), 11);
    StepSeconds(0.9f);
    EXPECT_EQ(gen->Storage()->Count(), 11);
    StepSeconds(0.2f);
    EXPECT_EQ(gen->Storage()->Count(), 12);
}

TEST_F(ProducerTest, AConverterTurnsMeatIntoEggsOnePerGenerateTimeWhileTheAnimalEats) {
    ItemConverter* conv = MakeConverter();
    conv->Init();
    EXPECT_EQ(DetailOf(conv->_inrf.ImportFloor.get())->ID, ColliderID::ConverterMeatToEggG);
    EXPECT_EQ(DetailOf(conv->_outrf.ExportFloor.get())->TreatedItemID, ItemID::EggGrean);
    ASSERT_EQ(Game::Inst()->CarryStartDic.size(), 1u);
    ASSERT_EQ(Game::Inst()->CarryEndDic.size(), 1u);
    // The predicates read live stock: pickup needs an egg in the output, delivery needs room in
    // the input.
    EXPECT_FALSE(Game::Inst()->CarryStartDic[0].CanActionF());  // no egg yet
    EXPECT_TRUE(Game::Inst()->CarryEndDic[0].CanActionF());

    // Ref turns false once its object is destroyed, which lets the test check consumption after
    // the meat is gone. A raw pointer would dangle there.
    std::vector<Ref<CarryItem>> meat;
    for (int i = 0; i < 3; ++i) {
        CarryItem* m = MakeItem(ItemID::Meat);
        meat.push_back(m);
        ASSERT_TRUE(conv->ReceiveStorage().TryReceiveRequest(m));
        // The animal reacts in the same call that delivers the meat, before the clock moves.
        EXPECT_TRUE(eatingFx->activeSelf());
        StepSeconds(0.5f);
    }
    // t = 1.5 s after the first meat.
    StepSeconds(0.4f);
    // Meat arrives at 0, 0.5 and 1.0 s, yet eggs appear at about 2, 3 and 4 s. Deliveries queue up
    // and production keeps its own pace of one per second.
    EXPECT_EQ(conv->SupplyStorage().Count(), 0);
    StepSeconds(0.2f);  // 2.1
    EXPECT_EQ(conv->SupplyStorage().Count(), 1);
    EXPECT_TRUE(Game::Inst()->CarryStartDic[0].CanActionF());
    StepSeconds(0.8f);  // 2.9
    EXPECT_EQ(conv->SupplyStorage().Count(), 1);
    StepSeconds(0.2f);  // 3.1
    EXPECT_EQ(conv->SupplyStorage().Count(), 2);
    StepSeconds(1);  // 4.1
    EXPECT_EQ(conv->SupplyStorage().Count(), 3);
    EXPECT_EQ(conv->ReceiveStorage().Count(), 0);
    for (auto& m : meat) EXPECT_FALSE(m) << "meat is consumed";
    // The saved count follows the output eggs, not the waiting meat.
    EXPECT_EQ(SavedCount(FacilityID::EggGreanConverter), 3);

    // Eating outlasts production: the last egg was out by 4.1 s, but 3 * 3 = 9 s of eating ends
    // between 8.8 and 9.1 s.
    StepSeconds(4.7f);  // 8.8: three items, three seconds each
    EXPECT_EQ(animal->Anim->currentState(), "eat");
    StepSeconds(0.3f);
    EXPECT_EQ(animal->Anim->currentState(), "idle");
    EXPECT_FALSE(eatingFx->activeSelf());
}

TEST_F(ProducerTest, AFullOutputStillConsumesMeatAndOwesTheEggs) {
    ItemConverter* conv = MakeConverter(12);
    conv->Init();
    ASSERT_EQ(conv->SupplyStorage().Count(), 12);  // restored from the saved count
    EXPECT_EQ(conv->SupplyStorage().Items()[3]->transform()->parent(), conv->_outrf.ExportTrList[1].get());

    ASSERT_TRUE(conv->ReceiveStorage().TryReceiveRequest(MakeItem(ItemID::Meat)));
    // Longer than the two seconds or so a first egg needs, so an unchanged 12 means the output was
    // blocked, not late. The meat is gone and its egg is kept as a debt in RestGenCount.
    StepSeconds(3);
    EXPECT_EQ(conv->ReceiveStorage().Count(), 0);
    EXPECT_EQ(conv->SupplyStorage().Count(), 12);
    EXPECT_EQ(conv->Generator()->RestGenCount(), 1);

    CarriedPtr taken;
    ASSERT_TRUE(conv->SupplyStorage().TrySupplyRequest(taken, 1));
    EXPECT_EQ(SavedCount(FacilityID::EggGreanConverter), 11);
    StepSeconds(2);
    EXPECT_EQ(conv->SupplyStorage().Count(), 11);  // taking does not restart production

    // The second meat raises the debt to two and starts production again. Only one slot is free,
    // so one egg fills it (11 + 1 = 12) and one stays owed.
    ASSERT_TRUE(conv->ReceiveStorage().TryReceiveRequest(MakeItem(ItemID::Meat)));
    StepSeconds(2.1f);
    EXPECT_EQ(conv->SupplyStorage().Count(), 12);
    EXPECT_EQ(conv->Generator()->RestGenCount(), 1);  // one of the two owed, the other waits
}

TEST_F(ProducerTest, AStandRestoresItsEggsOnTheirSlotsAndSpreadsCustomers) {
    DisplayStand* stand = MakeStand(ItemID::EggGrean, 5);
    stand->Init();
    ASSERT_EQ(stand->Storage().Count(), 5);
    for (int i = 0; i < 5; ++i) {
        Transform* item = stand->Storage().Items()[static_cast<size_t>(i)]->transform();
        EXPECT_EQ(item->parent(), stand->_displayPosList[static_cast<size_t>(i)].get());
        // The world position is checked as well as the parent, so an egg left off its slot would
        // fail.
        EXPECT_NEAR(item->position().x, 0.5f * i, 1e-4f);
    }
    EXPECT_EQ(stand->_balloon->Text(), "5/12");
    EXPECT_EQ(DetailOf(stand->_activateFloor.get())->ID, ColliderID::DisplayStand);

    std::vector<float> places;
    // Places are handed out in turn and wrap around: the fourth call returns to the first of
    // three.
    for (int i = 0; i < 4; ++i) places.push_back(stand->GetCustomerDestPos().x);
    EXPECT_EQ(places, (std::vector<float>{0, 1, 2, 0}));

    DisplayStand* second = MakeStand(ItemID::EggGrean, 0);
    second->Init();
    EXPECT_EQ(Game::Inst()->DestCustomerDic.at(ItemID::EggGrean), stand);  // the first stand wins

    // A delivered egg hops onto the next free slot; the count is saved.
    CarryItem* egg = MakeItem(ItemID::EggGrean);
    egg->Init();
    ASSERT_TRUE(stand->Storage().TryReceiveRequest(egg));
    // Text and saved count change on receipt, while the egg is still hopping; its parent is
    // checked only after a second has passed.
    EXPECT_EQ(stand->_balloon->Text(), "6/12");
    EXPECT_EQ(SavedCount(FacilityID::EggGreanStand), 6);
    StepSeconds(1);
    EXPECT_EQ(egg->transform()->parent(), stand->_displayPosList[5].get());

    // Held by reference and asked twice: the stand accepts at 6 eggs and refuses once six more
    // bring it to 12.
    const auto& task = Game::Inst()->CarryEndDic[0];
    EXPECT_EQ(task.ID, ColliderID::DisplayStand);
    EXPECT_TRUE(task.CanActionF());
    for (int i = 0; i < 6; ++i) stand->Storage().TryReceiveRequest(MakeItem(ItemID::EggGrean));
    EXPECT_FALSE(task.CanActionF());

    CarriedPtr sold;
    // A sale updates the text and the saved count just as a delivery does: 12 - 1 = 11.
    ASSERT_TRUE(stand->Storage().TrySupplyRequest(sold, 1));
    EXPECT_EQ(stand->_balloon->Text(), "11/12");
    EXPECT_EQ(SavedCount(FacilityID::EggGreanStand), 11);
}

}  // namespace
