#include "platform/NavGrid.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// A line is walkable only when every cell it crosses is: one that grazes the corner of a
// blocked cell between two samples is not.
TEST(NavGridTest, ALineIsWalkableOnlyWhenEveryCellItCrossesIs) {
    NavGrid g({0, 0}, {4, 4}, 1, 0);
    g.AddObstacle({1.5f, 1.5f}, {0.5f, 0.5f});  // blocks the cell (1, 1) only
    struct Case {
        const char* name;
        Vector3 a, b;
        bool walkable;
    };
    const Case cases[] = {
        {"beside it", {0.5f, 0, 0.5f}, {0.5f, 0, 3.5f}, true},
        {"through it", {0.5f, 0, 1.5f}, {3.5f, 0, 1.5f}, false},
        {"across its corner by a hair", {0.5f, 0, 1.6f}, {1.6f, 0, 0.5f}, false},
        {"just clear of its corner", {0.5f, 0, 1.45f}, {1.45f, 0, 0.5f}, true},
        {"through the grid point at its corner", {0.5f, 0, 1.5f}, {1.5f, 0, 0.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g.LineWalkable(c.a, c.b), c.walkable);
        EXPECT_EQ(g.LineWalkable(c.b, c.a), c.walkable);
    }
}

// Searches are kept by their two cells; an obstacle added or cleared must be seen by the next
// search for the same route, and a goal the moves cannot reach (walled in, or only across a
// corner) is refused however often it is asked for.
TEST(NavGridTest, RoutesFollowTheObstaclesAndUnreachableGoalsAreRefused) {
    NavGrid g({0, 0}, {8, 8}, 1, 0);
    g.AddObstacle({4.5f, 2.5f}, {0.5f, 5});  // a wall along x 4.5 from z 0 to 5: go round above it
    const Vector3 from{1.5f, 0, 1.5f}, to{6.5f, 0, 1.5f};
    NavGrid::Corners first, again;
    ASSERT_TRUE(g.FindPath(from, to, first));
    ASSERT_TRUE(g.FindPath(from, to, again));
    EXPECT_EQ(first, again);
    EXPECT_GT(first.size(), 1u);
    for (const Vector3& c : first) EXPECT_TRUE(g.IsWalkable(c));

    g.AddObstacle({4.5f, 6.5f}, {0.5f, 3});  // the wall now runs the whole way
    NavGrid::Corners corners{{9, 9, 9}};
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_FALSE(g.FindPath(from, to, corners));
        EXPECT_TRUE(corners.empty());
    }
    g.ClearObstacles();
    ASSERT_TRUE(g.FindPath(from, to, corners));
    EXPECT_EQ(corners, NavGrid::Corners{to});

    // A cell whose only way out is diagonal, between two blocked cells, cannot be left.
    NavGrid d({0, 0}, {4, 4}, 1, 0);
    for (Vector2 c : {Vector2{0.5f, 1.5f}, Vector2{1.5f, 0.5f}}) d.AddObstacle(c, {0.5f, 0.5f});
    EXPECT_FALSE(d.FindPath({0.5f, 0, 0.5f}, {3.5f, 0, 3.5f}, corners));
    EXPECT_TRUE(d.FindPath({2.5f, 0, 0.5f}, {0.5f, 0, 3.5f}, corners));
}

}  // namespace
