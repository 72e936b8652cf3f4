#include "framework/ActivateCounter.h"

#include <gtest/gtest.h>

#include "framework/MaxChecker.h"
#include "framework/MinChecker.h"

TEST(CounterTest, ActivateCounterReportsFirstAndLast) {
    Util::ActivateCounter c;
    EXPECT_TRUE(c.Activate());
    EXPECT_FALSE(c.Activate());
    EXPECT_FALSE(c.Inactivate());
    EXPECT_TRUE(c.Inactivate());
    EXPECT_FALSE(c.Inactivate());  // not clamped: now -1
    EXPECT_FALSE(c.Activate());    // back to 0, so not a first activation
    EXPECT_TRUE(c.Activate());
}

TEST(CounterTest, CheckersAcceptOnlyStrictImprovements) {
    Util::MinChecker min;
    EXPECT_TRUE(min.Check(5));
    EXPECT_FALSE(min.Check(7));
    EXPECT_FALSE(min.Check(5));
    EXPECT_TRUE(min.Check(3));
    EXPECT_EQ(min.Min, 3);

    Util::MaxChecker max;
    EXPECT_TRUE(max.Check(-5));  // the first value is taken even below the initial 0
    EXPECT_FALSE(max.Check(-5));
    EXPECT_TRUE(max.Check(-4));
    EXPECT_EQ(max.Max, -4);
}
