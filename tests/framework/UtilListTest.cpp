/*
 * Checks how the list helpers treat indexes out of range, empty lists, seeded shuffles and
 * filtered mapping.
 */
#include "framework/UtilList.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Log.h"

TEST(UtilListTest, LookupsPastTheEnd) {
    std::vector<int> list = {1, 2, 3};
    int v = -1;
    EXPECT_TRUE(Util::List::TryGet(list, 2, v));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(Util::List::TryGet(list, 3, v));
    // A failed lookup resets the output to the default instead of leaving the 3 from before.
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(Util::List::TryGet(list, -1, v));
    EXPECT_EQ(Util::List::GetLoop(list, -1), 3);
    EXPECT_EQ(Util::List::GetOrLast(list, 9), 3);
    EXPECT_EQ(Util::List::GetOrLast(list, 1), 2);
}

TEST(UtilListTest, EmptyListsAnswerADefaultAndLogAnError) {
    // Captured messages are shared static state: cleared first so that only this test's errors
    // count, and capture is switched off again at the end.
    platform::Debug::SetCapture(true);
    platform::Debug::ClearCaptured();
    std::vector<int> empty;
    EXPECT_EQ(Util::List::GetLoop(empty, 4), 0);
    EXPECT_EQ(Util::List::GetOrLast(empty, 4), 0);
    EXPECT_EQ(Util::List::GetRandom(empty), 0);
    EXPECT_TRUE(platform::Debug::Contains("empty list", platform::LogLevel::Error));
    platform::Debug::SetCapture(false);
}

TEST(UtilListTest, SeededShuffleIsARepeatablePermutation) {
    auto a = Util::List::GetShuffledListKey(10, 20, true, 42);
    auto b = Util::List::GetShuffledListKey(10, 20, true, 42);
    EXPECT_EQ(a, b);
    // Equal runs alone would not show a lost or doubled key; sorted, the 20 keys must be exactly
    // 10 to 29.
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], 10 + i);
}

TEST(UtilListTest, MapSkipsExceptionsAndDefaultFills) {
    std::vector<int> list = {1, 2, 3, 4};
    // The second function picks the items to leave out: 2 and 4 go, while 1 and 3 are doubled to 2
    // and 6.
    auto doubledOdd = Util::List::Map(
        list, [](int x) { return x * 2; }, [](const int& x) { return x % 2 == 0; });
    EXPECT_EQ(doubledOdd, (std::vector<int>{2, 6}));
    EXPECT_EQ(Util::List::GetDefault(7, 3), (std::vector<int>{7, 7, 7}));
    // A negative count gives an empty list.
    EXPECT_TRUE(Util::List::GetDefault(7, -1).empty());
}
