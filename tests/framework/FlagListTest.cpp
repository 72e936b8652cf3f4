/*
 * Covers small bookkeeping helpers: a flag set backed by a list its owner keeps, an activation
 * counter, running minimum and maximum checkers, and lock lists. Each test drives one object
 * through a sequence of calls, so the expected results depend on the order of the lines.
 */
#include "framework/FlagList.h"

#include <gtest/gtest.h>

#include "framework/ActivateCounter.h"
#include "framework/LockData.h"
#include "framework/MaxChecker.h"
#include "framework/MinChecker.h"
#include "framework/UnlockData.h"

TEST(FlagListTest, GrowsThePersistedListOncePerKey) {
    std::vector<int> saved = {5};
    // The list is reached through a callback that returns a pointer, so Set writes straight into
    // saved.
    Util::FlagList<int> flags([&] { return &saved; });
    EXPECT_TRUE(flags.Is(5));
    EXPECT_FALSE(flags.Is(7));
    flags.Set(7);
    EXPECT_EQ(saved, (std::vector<int>{5, 7}));
    flags.Set(7);
    flags.Set(5);
    EXPECT_EQ(saved, (std::vector<int>{5, 7}));
    EXPECT_TRUE(flags.Is(7));
}

TEST(FlagListTest, WithoutAPersistedListFlagsLiveInMemory) {
    // With a null list there is nowhere to write, yet a flag that was set must still read back.
    Util::FlagList<int> flags([]() -> std::vector<int>* { return nullptr; });
    flags.Set(3);
    EXPECT_TRUE(flags.Is(3));
}

TEST(CounterTest, ActivateCounterReportsFirstAndLast) {
    Util::ActivateCounter c;
    // Only the steps 0 to 1 and 1 to 0 return true; the count here goes 1, 2, 1, 0, -1, 0, 1.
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

TEST(CounterTest, LockAndUnlockLists) {
    // The two IsLock calls read their lists in opposite ways: a key listed in LockData is locked,
    // while a key listed in UnlockData is not.
    Util::LockData lock{{2}};
    EXPECT_TRUE(lock.IsLock(2));
    EXPECT_FALSE(lock.IsLock(3));
    Util::UnlockData unlock;
    EXPECT_TRUE(unlock.IsLock(1));
    unlock.Unlock(1);
    unlock.Unlock(1);
    EXPECT_FALSE(unlock.IsLock(1));
    EXPECT_EQ(unlock.UnlockList.size(), 1u);
}
