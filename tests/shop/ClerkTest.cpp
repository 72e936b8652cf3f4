#include <gtest/gtest.h>

#include <memory>

#include "shop/Clerk.h"
#include "shop/PlayerStorage.h"
#include "shop/ShopPeopleWorld.h"
#include "shop/StorageBase.h"

namespace {

using namespace shop_people;
using platform::Vector3;

using Task = Clerk::TaskType;

class ClerkTest : public ShopPeopleWorld {
  protected:
    Clerk* MakeClerk(Task task, Vector3 pos = {0, 0, -8}) {
        Human* human = MakeHuman("Clerk", pos);
        auto* clerk = human->gameObject()->AddComponent<Clerk>();
        clerk->MyTask = task;
        clerk->rf.Human = human;
        clerk->ReleaseData.FacilityID = FacilityID::Clerk;
        return clerk;
    }

    // Four tasks as a full shop has them, far from where clerks stand, each with its own switch.
    void RegisterFourTasks() {
        Game* game = Game::Inst();
        auto point = [this](ItemID item, Vector3 pos, ColliderID id, int i) {
            return CarryTaskRegisterData{item, pos, id, [this, i] { return open[i]; }};
        };
        game->RegisterCarryStartData(point(ItemID::Meat, {20, 0, 0}, ColliderID::Generator, 0));
        game->RegisterCarryStartData(point(ItemID::EggGrean, {20, 0, 5}, ColliderID::ConverterMeatToEggG, 1));
        game->RegisterCarryStartData(point(ItemID::EggRed, {20, 0, 10}, ColliderID::ConverterMeatToEggR, 2));
        game->RegisterCarryEndData(point(ItemID::Meat, {25, 0, 5}, ColliderID::ConverterMeatToEggG, 3));
        game->RegisterCarryEndData(point(ItemID::Meat, {25, 0, 10}, ColliderID::ConverterMeatToEggR, 4));
        game->RegisterCarryEndData(point(ItemID::EggGrean, {30, 0, 5}, ColliderID::DisplayStand, 5));
        game->RegisterCarryEndData(point(ItemID::EggRed, {30, 0, 10}, ColliderID::DisplayStand, 6));
        game->InitRegisteredTaskData();
        ASSERT_EQ(game->CarryTaskList.size(), 4u);
    }

    // A generator's output floor at (-5, 0, -8) and a converter's meat intake at (5, 0, -8).
    void MakeGeneratorAndIntake(StorageBase& output, StorageBase& intake) {
        auto supply = std::make_shared<CollisionDetail>();
        supply->ID = ColliderID::Generator;
        supply->TreatedItemID = ItemID::Meat;
        supply->Supplier = &output;
        auto receive = std::make_shared<CollisionDetail>();
        receive->ID = ColliderID::ConverterMeatToEggG;
        receive->TreatedItemID = ItemID::Meat;
        receive->Receiver = &intake;
        MakeArea("Generator", {-5, 0, -8}, supply);
        MakeArea("Intake", {5, 0, -8}, receive);
    }

    bool open[7] = {true, true, true, true, true, true, true};
};

TEST_F(ClerkTest, IdleClerksSpreadOverTheAvailableTasks) {
    RegisterFourTasks();
    Clerk* a = MakeClerk(Task::CarryItem);
    Clerk* b = MakeClerk(Task::CarryItem);
    a->Init();
    b->Init();
    Game* game = Game::Inst();
    EXPECT_EQ(a->TaskID(), 0);
    EXPECT_EQ(b->TaskID(), 1);
    EXPECT_EQ(a->CurrentTask(), Task::CarryItem);
    EXPECT_EQ(game->RunningTaskCountList, (std::vector<int>{1, 1, 0, 0}));
    // Later clerks yield to earlier ones.
    EXPECT_EQ(a->rf.Human->Agent->avoidancePriority, 50 - (Clerk::_clerkCount - 1));
    EXPECT_EQ(b->rf.Human->Agent->avoidancePriority, 50 - Clerk::_clerkCount);
    EXPECT_EQ(a->rf.Human->Iam, ColliderID::Clerk);
    EXPECT_EQ(a->Storage()->MaxCount(), 3);

    // The next choices go to the tasks nobody has taken yet, skipping one that cannot run.
    open[1] = false;  // the green output is empty
    Clerk* c = MakeClerk(Task::CarryItem);
    c->Init();
    EXPECT_EQ(c->TaskID(), 3);
    EXPECT_EQ(game->TaskProcessedCountList, (std::vector<int>{1, 1, 0, 1}));
}

TEST_F(ClerkTest, WithNoTaskAClerkStaysIdleAndLooksAgain) {
    RegisterFourTasks();
    for (bool& o : open) o = false;
    Clerk* clerk = MakeClerk(Task::CarryItem);
    clerk->Init();
    StepSeconds(3);
    EXPECT_EQ(clerk->CurrentTask(), Task::None);
    EXPECT_FALSE(clerk->TaskActive());
    EXPECT_EQ(Game::Inst()->TaskProcessedCountList, (std::vector<int>{0, 0, 0, 0}));

    open[0] = open[3] = true;
    StepSeconds(1.1f);
    EXPECT_EQ(clerk->CurrentTask(), Task::CarryItem);
    EXPECT_EQ(clerk->TaskID(), 0);
    EXPECT_EQ(Game::Inst()->RunningTaskCountList[0], 1);
}

TEST_F(ClerkTest, ATaskWhoseSupplyDriesUpIsGivenUpAfterFiveSeconds) {
    RegisterFourTasks();
    Clerk* clerk = MakeClerk(Task::CarryItem);
    clerk->Init();
    ASSERT_EQ(clerk->TaskID(), 0);
    open[0] = false;  // the generator stops: both meat tasks are out
    StepSeconds(4.9f);
    EXPECT_EQ(clerk->TaskID(), 0);
    EXPECT_EQ(Game::Inst()->RunningTaskCountList[0], 1);

    StepSeconds(0.2f);
    Game* game = Game::Inst();
    EXPECT_EQ(game->RunningTaskCountList, (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(clerk->TaskID(), 2);
    EXPECT_EQ(game->CheckTaskCount(FacilityID::CashRegister), 0);
}

// A facility opened while a clerk works can put tasks before the clerk's: giving its task up
// still takes the count off that task, not off whatever stands at its old place now.
TEST_F(ClerkTest, AClerkLeavesTheTaskItHoldsAfterTasksArePutBeforeIt) {
    Game* game = Game::Inst();
    auto point = [this](ItemID item, Vector3 pos, ColliderID id, int i, int order) {
        CarryTaskRegisterData d{item, pos, id, [this, i] { return open[i]; }};
        d.Order = order;
        return d;
    };
    game->RegisterCarryStartData(point(ItemID::Meat, {20, 0, 0}, ColliderID::Generator, 0, 1));
    game->RegisterCarryStartData(point(ItemID::EggGrean, {20, 0, 5}, ColliderID::ConverterMeatToEggG, 1, 2));
    game->RegisterCarryEndData(point(ItemID::Meat, {25, 0, 5}, ColliderID::ConverterMeatToEggG, 2, 2));
    game->RegisterCarryEndData(point(ItemID::EggGrean, {30, 0, 5}, ColliderID::DisplayStand, 3, 3));
    game->InitRegisteredTaskData();
    open[2] = false;  // the green intake is full: only the green eggs can be carried
    Clerk* clerk = MakeClerk(Task::CarryItem);
    clerk->Init();
    ASSERT_EQ(clerk->TaskID(), 1);

    // The red converter opens: the generator's meat for it goes before the green eggs.
    game->RegisterCarryEndData(point(ItemID::Meat, {25, 0, 10}, ColliderID::ConverterMeatToEggR, 4, 2));
    ASSERT_EQ(game->CarryTaskList.size(), 3u);
    EXPECT_EQ(game->RunningTaskCountList, (std::vector<int>{0, 0, 1}));

    for (bool& o : open) o = false;  // nothing can be carried now: the clerk gives up
    StepSeconds(5.1f);
    EXPECT_FALSE(clerk->TaskActive());
    EXPECT_EQ(game->RunningTaskCountList, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(game->TaskProcessedCountList, (std::vector<int>{0, 0, 1}));
}

TEST_F(ClerkTest, ALoadedClerkNeverGivesUp) {
    RegisterFourTasks();
    Clerk* clerk = MakeClerk(Task::CarryItem);
    clerk->Init();
    clerk->Storage()->TryReceiveRequest(MakeItem(ItemID::Meat, {0, 0, -8}));
    open[3] = false;  // the intake is full
    StepSeconds(12);
    EXPECT_EQ(clerk->TaskID(), 0);
    EXPECT_EQ(Game::Inst()->RunningTaskCountList[0], 1);
}

TEST_F(ClerkTest, CarriesAFullLoadFromStartToEnd) {
    StorageBase output;
    StorageBase intake;
    MakeGeneratorAndIntake(output, intake);
    for (int i = 0; i < 4; ++i) output.TryReceiveRequest(MakeItem(ItemID::Meat, {-5, 0, -8}));

    Game* game = Game::Inst();
    game->RegisterCarryStartData(
        {ItemID::Meat, {-5, 0, -8}, ColliderID::Generator, [&] { return output.Count() > 0; }});
    game->RegisterCarryEndData(
        {ItemID::Meat, {5, 0, -8}, ColliderID::ConverterMeatToEggG, [&] { return !intake.IsFull(); }});
    game->InitRegisteredTaskData();

    Clerk* clerk = MakeClerk(Task::CarryItem, {0, 0, -8});
    clerk->Init();
    StepSeconds(10);
    EXPECT_EQ(intake.Count(), 3);
    // It came back for the last one, and waits at the start for a full load, however long.
    EXPECT_EQ(output.Count(), 0);
    EXPECT_EQ(clerk->Storage()->Count(), 1);
    EXPECT_EQ(game->TaskProcessedCountList[0], 2);
    StepSeconds(10);
    EXPECT_EQ(intake.Count(), 3);
    EXPECT_EQ(clerk->Storage()->Count(), 1);
    EXPECT_EQ(game->RunningTaskCountList[0], 1);
}

// Pushed off the floor in the middle of a load (another clerk taking at the same point), a clerk
// walks back, completes the load and delivers it.
TEST_F(ClerkTest, AClerkPushedOffTheFloorMidLoadComesBackForTheRest) {
    StorageBase output;
    StorageBase intake;
    MakeGeneratorAndIntake(output, intake);
    output.TryReceiveRequest(MakeItem(ItemID::Meat, {-5, 0, -8}));

    Game* game = Game::Inst();
    game->RegisterCarryStartData({ItemID::Meat, {-5, 0, -8}, ColliderID::Generator, [] { return true; }});
    game->RegisterCarryEndData(
        {ItemID::Meat, {5, 0, -8}, ColliderID::ConverterMeatToEggG, [&] { return !intake.IsFull(); }});
    game->InitRegisteredTaskData();
    Clerk* clerk = MakeClerk(Task::CarryItem, {-5, 0, -6});
    clerk->Init();
    StepSeconds(2);
    ASSERT_EQ(clerk->Storage()->Count(), 1);

    clerk->rf.Human->transform()->SetPosition({-5, 0, -4});  // shoved off the floor
    StepSeconds(0.5f);
    for (int i = 0; i < 2; ++i) output.TryReceiveRequest(MakeItem(ItemID::Meat, {-5, 0, -8}));
    StepSeconds(8);
    EXPECT_EQ(intake.Count(), 3);
    EXPECT_EQ(clerk->Storage()->Count(), 0);
}

TEST_F(ClerkTest, AGeneralClerkGoesToTheRegisterOnlyWhenItIsNeeded) {
    struct Case {
        const char* name;
        bool customerWaits;
        bool registerOn;
        bool heldByOther;
        Task expected;
    };
    const Case cases[] = {
        {"customers wait, register off, nobody on it", true, false, false, Task::ActivateCashRegister},
        {"nobody waits", false, false, false, Task::CarryItem},
        {"register already on", true, true, false, Task::CarryItem},
        {"another clerk holds the register", true, false, true, Task::CarryItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.DestroyAll();
        Game::Reset();
        RegisterFourTasks();
        CashRegister* reg = MakeRegister();
        if (c.registerOn) reg->Activate();
        if (c.customerWaits) reg->AddLine(MakeWaitingCustomer(ItemID::EggGrean, 1));
        if (c.heldByOther) Game::Inst()->SetTaskInfo(FacilityID::CashRegister, true);
        const int held = Game::Inst()->CheckTaskCount(FacilityID::CashRegister);

        Clerk* clerk = MakeClerk(Task::None);
        clerk->Init();  // the task list is built, so it chooses at once
        EXPECT_EQ(clerk->CurrentTask(), c.expected);
        EXPECT_EQ(Game::Inst()->CheckTaskCount(FacilityID::CashRegister),
                  held + (c.expected == Task::ActivateCashRegister ? 1 : 0));
    }
}

TEST_F(ClerkTest, AGeneralClerkSwitchesTheRegisterOnAndGoesBackToCarrying) {
    RegisterFourTasks();
    for (bool& o : open) o = false;  // nothing to carry yet
    CashRegister* reg = MakeRegister();
    Customer* first = MakeWaitingCustomer(ItemID::EggGrean, 3);
    Customer* second = MakeWaitingCustomer(ItemID::EggGrean, 1, {0, 0, 6});
    reg->AddLine(first);
    reg->AddLine(second);
    Clerk* clerk = MakeClerk(Task::None, {0, 0, -8});
    clerk->Init();
    ASSERT_EQ(clerk->CurrentTask(), Task::ActivateCashRegister);
    StepSeconds(2.5f);  // six units to the operator spot
    EXPECT_TRUE(reg->IsActivating());
    // The report cancelled its register task: it holds none and went back to looking for carrying.
    Game* game = Game::Inst();
    EXPECT_EQ(game->CheckTaskCount(FacilityID::CashRegister), 0);
    EXPECT_NE(clerk->CurrentTask(), Task::ActivateCashRegister);

    // Carrying work turns up: it walks off, and the register finishes the sale in progress.
    for (bool& o : open) o = true;
    StepSeconds(8);
    EXPECT_FALSE(reg->IsActivating());
    EXPECT_TRUE(first->AccountEndToken.IsEnd);
    EXPECT_FALSE(second->AccountEndToken.IsEnd);
    EXPECT_EQ(clerk->CurrentTask(), Task::CarryItem);

    // Giving up that task releases the task itself, not the register it no longer holds; with a
    // customer waiting and the register off it is the one to go back there.
    open[0] = false;
    StepSeconds(5.1f);
    EXPECT_EQ(game->RunningTaskCountList[0], 0);
    EXPECT_EQ(game->CheckTaskCount(FacilityID::CashRegister), 1);
    EXPECT_EQ(clerk->CurrentTask(), Task::ActivateCashRegister);
}

TEST_F(ClerkTest, ADedicatedRegisterClerkStaysAtTheRegister) {
    CashRegister* reg = MakeRegister();
    Game::Inst()->InitRegisteredTaskData();
    Clerk* clerk = MakeClerk(Task::ActivateCashRegister, {0, 0, -8});
    clerk->Init();
    EXPECT_EQ(clerk->CurrentTask(), Task::ActivateCashRegister);
    StepSeconds(10);
    EXPECT_TRUE(reg->IsActivating());
    EXPECT_EQ(Game::Inst()->CheckTaskCount(FacilityID::CashRegister), 1);
    EXPECT_EQ(clerk->CurrentTask(), Task::ActivateCashRegister);
    EXPECT_LT((clerk->transform()->position() - reg->GetClerkDestPos()).magnitude(), 0.1f);
    // It faces the register.
    EXPECT_GT(clerk->transform()->forward().z, 0.99f);

    Customer* cus = MakeWaitingCustomer(ItemID::EggRed, 2);
    reg->AddLine(cus);
    StepSeconds(4);
    EXPECT_TRUE(cus->AccountEndToken.IsEnd);
}

}  // namespace
