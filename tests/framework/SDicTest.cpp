/*
 * Pins down a dictionary that keeps a list of pairs and builds its lookup from that list on first
 * use. Duplicate keys, absent keys and late additions follow from this and differ from a standard
 * map.
 */
#include "framework/SDic.h"

#include <gtest/gtest.h>

#include "platform/Log.h"

TEST(SDicTest, FirstEntryOfAKeyWinsAndAbsentKeysReadTheFirstValue) {
    Util::SDic<int, int> dic{{1, 10}, {1, 20}, {2, 30}};
    EXPECT_EQ(dic[1], 10);
    EXPECT_EQ(dic[2], 30);
    EXPECT_EQ(dic[3], 10);
    // Three pairs but two distinct keys.
    EXPECT_EQ(dic.Count(), 2);
    int v = -1;
    EXPECT_FALSE(dic.TryGet(3, v));
    // A failed TryGet overwrites the output with the default value, so the -1 is lost.
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(dic.TryGet(2, v));
    EXPECT_EQ(v, 30);
}

TEST(SDicTest, PairsAddedAfterTheFirstLookupAreNotSeen) {
    Util::SDic<int, int> dic{{1, 10}};
    // This lookup fixes the contents; the later Add reaches only List.
    EXPECT_FALSE(dic.Contains(4));
    dic.Add(4, 40);
    dic.Init(true);  // the flag does not rebuild
    EXPECT_FALSE(dic.Contains(4));
    EXPECT_EQ(dic.List.size(), 2u);

    Util::SDic<int, int> fresh;
    fresh.Add(4, 40);
    EXPECT_TRUE(fresh.Contains(4));
}

TEST(SDicTest, EmptyListAbsentKeyIsAnErrorWithADefaultValue) {
    platform::Debug::SetCapture(true);
    platform::Debug::ClearCaptured();
    Util::SDic<int, std::string> dic;
    EXPECT_EQ(dic[7], "");
    EXPECT_TRUE(platform::Debug::Contains("list is empty", platform::LogLevel::Error));
    platform::Debug::SetCapture(false);
}
