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

// A shop holds thousands of routes, so the kept searches grow past their first table: every
// route asked again after that must still be its own, the same as a search of its own gives.
TEST(NavGridTest, RoutesKeptAcrossManyPairsAreEachTheirOwn) {
    // Pillars two cells wide, four apart: routes across the floor turn at different ones.
    auto pillars = [] {
        NavGrid g({0, 0}, {16, 16}, 1, 0);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) g.AddObstacle({2.0f + 4.0f * i, 2.0f + 4.0f * j}, {2, 2});
        return g;
    };
    NavGrid kept = pillars(), fresh = pillars();
    const float lanes[] = {0.5f, 3.5f, 4.5f, 7.5f, 8.5f, 11.5f, 12.5f, 15.5f};  // between the pillars
    std::vector<Vector3> points;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; j += 3) points.push_back({lanes[i], 0, lanes[(j + i) % 8]});
    std::vector<std::pair<Vector3, Vector3>> routes;
    for (const Vector3& a : points)
        for (const Vector3& b : points)
            if (!(a == b)) routes.push_back({a, b});
    NavGrid::Corners got, want;
    for (const auto& [from, to] : routes) ASSERT_TRUE(kept.FindPath(from, to, got));
    // Each route once, last first: every one a search of its own.
    size_t turning = 0;
    for (size_t i = routes.size(); i-- > 0;) {
        const auto& [from, to] = routes[i];
        ASSERT_TRUE(fresh.FindPath(from, to, want));
        ASSERT_TRUE(kept.FindPath(from, to, got));
        ASSERT_EQ(got, want) << "route " << i;
        turning += want.size() > 1;
    }
    EXPECT_GT(turning, 300u);
}
}  // namespace
