#include "numbers/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <string>

namespace {

using Util::NumberText;

TEST(NumberText, GeneralIsShortAndSwitchesToExponentForLargeAndTinyValues) {
    const std::pair<float, std::string> cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {3.0f, "3"},
        {12.5f, "12.5"},
        {-0.01f, "-0.01"},
        {0.1f, "0.1"},
        {1e-5f, "0.00001"},
        {1e-6f, "1E-06"},
        {100000000.0f, "100000000"},
        {1e14f, "100000000000000"},
        {1e15f, "1E+15"},
        {1.5e20f, "1.5E+20"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberText::General(value), text) << value;
}

TEST(NumberText, ParseRefusesNonNumbersAndLeavesOutAlone) {
    const char* refused[] = {"", " ", "nan", "NaN", "+", "e5", "1e", "1e+", "0x1p3", "1.2.3", "1 2", "١"};
    for (const char* text : refused) {
        float out = 99.0f;
        EXPECT_FALSE(NumberText::TryParse(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, 99.0f);
    }
    const std::pair<const char*, float> accepted[] = {
        {"5.", 5.0f},
        {".5", 0.5f},
        {"+2", 2.0f},
        {"-INF", -std::numeric_limits<float>::infinity()},
        {"Infinity", std::numeric_limits<float>::infinity()},
        {"-1e39", -std::numeric_limits<float>::infinity()},
        {"1e-60", 0.0f},
        {"\t7\n", 7.0f},
    };
    for (const auto& [text, value] : accepted) {
        float out = 99.0f;
        EXPECT_TRUE(NumberText::TryParse(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, value) << '"' << text << '"';
    }
}

struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumberText, IgnoresTheGlobalLocale) {
    // A locale with a decimal comma must not change the stored form.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    float out = 0.0f;
    const bool parsed = NumberText::TryParse("1234.5", out);
    const std::string text = NumberText::General(1234.5f);
    const std::string fixed = NumberText::Fixed(5.0f, 2);
    std::locale::global(previous);
    EXPECT_TRUE(parsed);
    EXPECT_EQ(out, 1234.5f);
    EXPECT_EQ(text, "1234.5");
    EXPECT_EQ(fixed, "5.00");
}

}  // namespace
