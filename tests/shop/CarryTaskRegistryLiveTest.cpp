#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "play/Game.h"

namespace {

// Facilities opening during the play, in any order: each one's tasks are there at once, the list
// is the one a fresh build of the same open shop gives, and the tasks already taken keep their
// counts, found again by the keys of their points.
TEST(CarryTaskRegistryLiveTest, PointsOfAFacilityOpenedDuringThePlayTakeTheirPlacesAtOnce) {
    // The shop's points with their facility's place in the stage.
    struct Point {
        bool start;
        ItemID item;
        float x;
        ColliderID id;
        int order;
    };
    const Point gen0{true, ItemID::Meat, 1, ColliderID::Generator, 2};
    const Point greenOut{true, ItemID::EggGrean, 2, ColliderID::ConverterMeatToEggG, 3};
    const Point greenIn{false, ItemID::Meat, 3, ColliderID::ConverterMeatToEggG, 3};
    const Point greenStand{false, ItemID::EggGrean, 4, ColliderID::DisplayStand, 4};
    const Point redOut{true, ItemID::EggRed, 5, ColliderID::ConverterMeatToEggR, 5};
    const Point redIn{false, ItemID::Meat, 6, ColliderID::ConverterMeatToEggR, 5};
    const Point redStand{false, ItemID::EggRed, 7, ColliderID::DisplayStand, 6};
    const Point gen1{true, ItemID::Meat, 8, ColliderID::Generator, 9};
    auto add = [](Game* g, const Point& p) {
        CarryTaskRegisterData d{p.item, {p.x, 0, 0}, p.id, [] { return true; }};
        d.Order = p.order;
        if (p.start)
            g->RegisterCarryStartData(std::move(d));
        else
            g->RegisterCarryEndData(std::move(d));
    };
    auto tasks = [](const Game* g) {
        std::vector<std::pair<float, float>> out;
        for (const CarryTask& t : g->CarryTaskList) out.emplace_back(t.Start.x, t.End.x);
        return out;
    };

    // At the stage build only the generator and the green converter are open.
    Game::Reset();
    Game* g = Game::Inst();
    for (const Point& p : {gen0, greenOut, greenIn}) add(g, p);
    g->InitRegisteredTaskData();
    ASSERT_EQ(g->CarryTaskList.size(), 1u);
    const CarryTask meatToGreen = g->CarryTaskList[0];
    g->SetTaskInfo(0, true);
    g->SetTaskInfo(0, true);
    g->SetTaskInfo(0, false);  // taken twice, one clerk still on it

    // Opened one by one during the play; the second generator, last in the stage, before the red
    // stand.
    const std::vector<Point> opened[] = {{greenStand}, {redOut, redIn}, {gen1}, {redStand}};
    std::vector<Point> open = {gen0, greenOut, greenIn};
    for (const auto& facility : opened) {
        for (const Point& p : facility) {
            add(g, p);
            open.push_back(p);
        }
        // What a fresh build of the same open shop registers, in the stage's order.
        std::vector<Point> byStage = open;
        std::stable_sort(byStage.begin(), byStage.end(),
                         [](const Point& a, const Point& b) { return a.order < b.order; });
        Game fresh;
        for (const Point& p : byStage) add(&fresh, p);
        fresh.InitRegisteredTaskData();
        SCOPED_TRACE(open.size());
        EXPECT_EQ(tasks(g), tasks(&fresh));
        EXPECT_EQ(g->RunningTaskCountList.size(), g->CarryTaskList.size());
        EXPECT_EQ(g->TaskProcessedCountList.size(), g->CarryTaskList.size());

        const int at = g->FindCarryTask(meatToGreen.StartKey, meatToGreen.EndKey);
        ASSERT_GE(at, 0);
        EXPECT_EQ(g->RunningTaskCountList[static_cast<size_t>(at)], 1);
        EXPECT_EQ(g->TaskProcessedCountList[static_cast<size_t>(at)], 2);
        int others = 0;
        for (int c : g->TaskProcessedCountList) others += c;
        EXPECT_EQ(others, 2) << "new tasks start untaken";
    }
    // Generator, green, red; the second generator's two after the converters' eggs.
    EXPECT_EQ(tasks(g),
              (std::vector<std::pair<float, float>>{{1, 3}, {1, 6}, {2, 4}, {5, 7}, {8, 3}, {8, 6}}));
    EXPECT_EQ(g->FindCarryTask(meatToGreen.StartKey, meatToGreen.StartKey), -1);

    // A later build starts the counts again.
    g->InitRegisteredTaskData();
    EXPECT_EQ(g->TaskProcessedCountList, std::vector<int>(6, 0));
}

}  // namespace
