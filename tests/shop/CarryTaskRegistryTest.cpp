/*
 * Checks how the play record turns registered start and end points into carry tasks, and how it
 * picks the next one. The fixture registers the points and builds the list; the tests then take
 * and leave tasks through SetTaskInfo and flip the fixture's switches to see what GetCarryTask
 * answers. Two counts per task matter: the running one falls again on leaving, the processed one
 * does not and decides the choice.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "play/Game.h"

namespace {

// The open shop: one generator, both converters, both stands, registered as the facilities start.
class CarryTaskRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Game::Reset();
        g = Game::Inst();
        g->RegisterCarryStartData({ItemID::Meat, {1, 0, 0}, ColliderID::Generator, [] { return true; }});
        // The conditions capture the fixture, so flipping a switch later changes what an already
        // built task answers.
        g->RegisterCarryStartData(
            {ItemID::EggGrean, {2, 0, 0}, ColliderID::ConverterMeatToEggG, [this] { return greenOut; }});
        g->RegisterCarryEndData(
            {ItemID::Meat, {3, 0, 0}, ColliderID::ConverterMeatToEggG, [this] { return greenIn; }});
        g->RegisterCarryStartData(
            {ItemID::EggRed, {4, 0, 0}, ColliderID::ConverterMeatToEggR, [this] { return redOut; }});
        g->RegisterCarryEndData(
            {ItemID::Meat, {5, 0, 0}, ColliderID::ConverterMeatToEggR, [] { return true; }});
        g->RegisterCarryEndData({ItemID::EggGrean, {6, 0, 0}, ColliderID::DisplayStand, [] { return true; }});
        g->RegisterCarryEndData({ItemID::EggRed, {7, 0, 0}, ColliderID::DisplayStand, [] { return true; }});
        g->InitRegisteredTaskData();
    }
    // Gives 0 both for the first task and for no task, so it only tells something while at least
    // one task is available.
    int Chosen() const { return g->GetCarryTask().first; }

    Game* g = nullptr;
    bool greenOut = true, greenIn = true, redOut = true;
};

TEST_F(CarryTaskRegistryTest, PairsStartAndEndPointsInRegistrationOrder) {
    ASSERT_TRUE(g->IsTaskInitialized);
    ASSERT_EQ(g->CarryTaskList.size(), 4u);
    struct Want {
        ItemID item;
        ColliderID supply, receive;
        float startX, endX;
    };
    // The list follows the start points, and within one start its matching ends: meat from the
    // generator goes to both converters, giving tasks 0 and 1 before the eggs.
    const Want want[] = {
        {ItemID::Meat, ColliderID::Generator, ColliderID::ConverterMeatToEggG, 1, 3},
        {ItemID::Meat, ColliderID::Generator, ColliderID::ConverterMeatToEggR, 1, 5},
        {ItemID::EggGrean, ColliderID::ConverterMeatToEggG, ColliderID::DisplayStand, 2, 6},
        {ItemID::EggRed, ColliderID::ConverterMeatToEggR, ColliderID::DisplayStand, 4, 7},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CarryTask& t = g->CarryTaskList[i];
        EXPECT_EQ(t.ItemID, want[i].item);
        EXPECT_EQ(t.SupplyID, want[i].supply);
        EXPECT_EQ(t.ReceiveID, want[i].receive);
        EXPECT_EQ(t.Start.x, want[i].startX);
        EXPECT_EQ(t.End.x, want[i].endX);
    }
    EXPECT_EQ(g->RunningTaskCountList, std::vector<int>(4, 0));
    EXPECT_EQ(g->TaskProcessedCountList, std::vector<int>(4, 0));
}

TEST_F(CarryTaskRegistryTest, ChoosesTheLeastTakenAvailableTaskEarliestFirst) {
    EXPECT_EQ(Chosen(), 0);
    g->SetTaskInfo(0, true);
    EXPECT_EQ(Chosen(), 1);
    g->SetTaskInfo(0, false);  // leaving does not undo having taken it
    EXPECT_EQ(Chosen(), 1);
    g->SetTaskInfo(1, true);
    g->SetTaskInfo(2, true);
    g->SetTaskInfo(3, true);
    EXPECT_EQ(Chosen(), 0);  // all taken once: the earliest again

    // Conditions are asked at the moment of choosing.
    greenIn = false;
    // Task 0 needs the green intake, now closed; among tasks 1 to 3, each taken once, the earliest
    // wins.
    EXPECT_EQ(Chosen(), 1);
    greenOut = false;
    redOut = false;
    g->SetTaskInfo(1, true);
    EXPECT_EQ(Chosen(), 1);  // the only one left, however often taken
}

TEST_F(CarryTaskRegistryTest, NoAvailableTaskIsNoWork) {
    greenIn = greenOut = redOut = false;
    // Both conditions of task 1 are constantly true in the fixture, so no switch closes it and its
    // supply condition is replaced in the built list.
    g->CarryTaskList[1].IsSupplyF = [] { return false; };
    const auto [index, task] = g->GetCarryTask();
    // Index 0 is also a valid task, so callers must test the pointer to recognise no work.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(task, nullptr);

    Game::Reset();
    EXPECT_EQ(Game::Inst()->GetCarryTask().second, nullptr);
}

TEST_F(CarryTaskRegistryTest, TaskCountsIgnoreUnknownTasks) {
    g->SetTaskInfo(7, true);
    // With four tasks, 4 is the first index past the end.
    g->SetTaskInfo(4, true);
    g->SetTaskInfo(-1, true);
    EXPECT_EQ(g->RunningTaskCountList, std::vector<int>(4, 0));
    EXPECT_EQ(g->TaskProcessedCountList, std::vector<int>(4, 0));

    g->SetTaskInfo(2, true);
    g->SetTaskInfo(2, true);
    g->SetTaskInfo(2, false);
    // Two takes and one leave: 2 - 1 = 1 still running, while the processed count stays at 2.
    EXPECT_EQ(g->RunningTaskCountList[2], 1);
    EXPECT_EQ(g->TaskProcessedCountList[2], 2);
}

TEST_F(CarryTaskRegistryTest, FacilityTaskCounts) {
    EXPECT_EQ(g->CheckTaskCount(FacilityID::CashRegister), 0);
    g->SetTaskInfo(FacilityID::CashRegister, true);
    g->SetTaskInfo(FacilityID::CashRegister, true);
    g->SetTaskInfo(FacilityID::CashRegister, false);
    EXPECT_EQ(g->CheckTaskCount(FacilityID::CashRegister), 1);
    EXPECT_EQ(g->CheckTaskCount(FacilityID::Clerk), 0);
}

}  // namespace
