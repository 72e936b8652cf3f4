/*
 * Checks index wrapping, ratios, rank texts and integer lists at their edge inputs.
 */
#include "framework/UtilIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(UtilIndexTest, LoopIdWrapsBothWays) {
    struct Case {
        // A length of 0 returns the id unchanged and a negative one gives 0. The smallest int with
        // -1 is here because that remainder overflows in C++.
        int id, length, expected;
    } cases[] = {{7, 5, 2}, {-1, 5, 4}, {-5, 5, 0},
                 {3, 0, 3}, {9, -1, 0}, {std::numeric_limits<int>::min(), -1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Util::GetLoopID(c.id, c.length), c.expected) << c.id << " " << c.length;
}

TEST(UtilIndexTest, FloatLoopIdRoundsTowardZero) {
    EXPECT_EQ(Util::GetLoopID(7.9f, 5), 2);
    EXPECT_EQ(Util::GetLoopID(-1.5f, 5), 4);  // fmod -1.5, ceil -1, plus 5
    EXPECT_EQ(Util::GetLoopID(-0.5f, 5), 0);
    EXPECT_EQ(Util::GetLoopID(3.7f, 0), 3);  // no division by zero
    EXPECT_EQ(Util::GetLoopID(std::nanf(""), 5), 0);
}

TEST(UtilIndexTest, RatioRankAndIntLists) {
    // The third argument is the answer when the divisor is 0.
    EXPECT_EQ(Util::Ratio(3, 0, -1), -1);
    EXPECT_EQ(Util::Ratio(3, 4, -1), 0.75f);
    EXPECT_EQ(Util::GetRank(1), "1st");
    EXPECT_EQ(Util::GetRank(3), "3rd");
    // The suffix does not follow the last digit, so 21 gets "th".
    EXPECT_EQ(Util::GetRank(21), "21th");
    EXPECT_EQ(Util::GetRank(0), "0th");
    EXPECT_EQ(Util::TryParseIntListStr("0,1,x,3"), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(Util::TryParseIntListStr(""), std::vector<int>{});
    // Items that are empty, fractional or above the int maximum of 2147483647 are skipped without
    // ending the parse.
    EXPECT_EQ(Util::TryParseIntListStr(" -4,+2,,2147483648,2147483647,1.5"),
              (std::vector<int>{-4, 2, 2147483647}));
}
