/*
 * Checks that flag and unlock lists hold each key once, and how the two lock types read their
 * lists.
 */
#include "framework/FlagList.h"

#include <gtest/gtest.h>

#include "framework/LockData.h"
#include "framework/UnlockData.h"

TEST(FlagListTest, GrowsThePersistedListOncePerKey) {
    std::vector<int> saved = {5};
    // The callback hands out a pointer to the caller's list, so Set(7) turns saved itself from {5}
    // into {5, 7}.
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
    Util::FlagList<int> flags([]() -> std::vector<int>* { return nullptr; });
    flags.Set(3);
    EXPECT_TRUE(flags.Is(3));
}

TEST(FlagListTest, LockAndUnlockLists) {
    Util::LockData lock{{2}};
    EXPECT_TRUE(lock.IsLock(2));
    EXPECT_FALSE(lock.IsLock(3));
    // LockData locks the keys it lists, UnlockData those it does not, so key 1 starts locked.
    Util::UnlockData unlock;
    EXPECT_TRUE(unlock.IsLock(1));
    unlock.Unlock(1);
    unlock.Unlock(1);
    EXPECT_FALSE(unlock.IsLock(1));
    EXPECT_EQ(unlock.UnlockList.size(), 1u);
}
