/*
 * Checks the padding, clock and enum-key texts against exact strings.
 */
#include "framework/UtilFormat.h"

#include <gtest/gtest.h>

#include <map>

#include "persistence/ItemID.h"

TEST(UtilFormatTest, ZeroFill) {
    // The text form keeps the last characters when too long, and at least one even for width 0.
    EXPECT_EQ(Util::zerofillText(std::string_view("123"), 2), "23");
    EXPECT_EQ(Util::zerofillText(std::string_view("7"), 3), "007");
    EXPECT_EQ(Util::zerofillText(std::string_view("45"), 0), "5");
    EXPECT_EQ(Util::zerofillText(7, 3), "007");
    // The number form never cuts digits, and a minus sign comes on top of the width.
    EXPECT_EQ(Util::zerofillText(1234, 2), "1234");
    EXPECT_EQ(Util::zerofillText(-5, 2), "-05");
}

TEST(UtilFormatTest, ClockTextsDoNotWrap) {
    EXPECT_EQ(Util::GetFormattedTimeHMS(3723), "01:02:03");
    EXPECT_EQ(Util::GetFormattedTimeHMS(3725), "01:02:05");
    EXPECT_EQ(Util::GetFormattedTimeHMS(90000), "25:00:00");
    EXPECT_EQ(Util::GetFormattedTimeMS(3725), "62:05");
    // Only doubled letters are replaced, and the fraction of a second is dropped.
    EXPECT_EQ(Util::GetFormattedTime("hh h mm m ss s", 3725.9f), "01 h 02 m 05 s");
    EXPECT_EQ(Util::GetFormattedTime("left: mm:ss", 59), "left: 00:59");
}

TEST(UtilFormatTest, GetStringNamesEnumKeys) {
    std::map<ItemID, int> prices = {{ItemID::EggGrean, 5}, {ItemID::EggRed, 8}};
    EXPECT_EQ(Util::GetString(prices), "EggGrean : 5\nEggRed : 8\n");
}
