#include "platform/NavGrid.h"

#include <gtest/gtest.h>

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

}  // namespace
