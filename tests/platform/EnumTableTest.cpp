#include "platform/EnumTable.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Numbers with gaps, a name that is a prefix of another, and one value the table leaves out.
enum class Fruit : int { Apple = 0, ApplePie = 7, Pear = 100, Unnamed = 101 };

constexpr auto FruitNames = platform::EnumNames<Fruit>({
    {Fruit::Apple, "Apple"},
    {Fruit::ApplePie, "ApplePie"},
    {Fruit::Pear, "Pear"},
});

// Usable where a constant is needed, so ItemID and the like can keep constexpr names.
static_assert(std::string_view(platform::NameOf(FruitNames, Fruit::Pear)) == "Pear");
static_assert(platform::ValueOf(FruitNames, "ApplePie") == Fruit::ApplePie);

TEST(EnumTableTest, EveryEntryReadsBackAsItsValue) {
    for (const auto& e : FruitNames) {
        EXPECT_STREQ(platform::NameOf(FruitNames, e.value), e.name);
        Fruit out = Fruit::Unnamed;
        EXPECT_TRUE(platform::TryParseName(FruitNames, e.name, out)) << e.name;
        EXPECT_EQ(out, e.value) << e.name;
    }
}

TEST(EnumTableTest, TextNotInTheTableReadsAsNothingAndLeavesTheOutParameter) {
    const std::string_view texts[] = {"",     "apple",     "APPLE",   "Apple ", " Apple",
                                      "Appl", "ApplePies", "Unnamed", "7",      {"Apple\0x", 7}};
    for (std::string_view text : texts) {
        EXPECT_FALSE(platform::ValueOf(FruitNames, text).has_value()) << '"' << text << '"';
        Fruit out = Fruit::Unnamed;
        EXPECT_FALSE(platform::TryParseName(FruitNames, text, out)) << '"' << text << '"';
        EXPECT_EQ(out, Fruit::Unnamed);
    }
}

TEST(EnumTableTest, ValueNotInTheTableGivesTheCallersText) {
    EXPECT_STREQ(platform::NameOf(FruitNames, Fruit::Unnamed), "");
    EXPECT_STREQ(platform::NameOf(FruitNames, static_cast<Fruit>(-1), "?"), "?");
    EXPECT_STREQ(platform::NameOf(FruitNames, static_cast<Fruit>(8), "Pear"), "Pear");
}

}  // namespace
