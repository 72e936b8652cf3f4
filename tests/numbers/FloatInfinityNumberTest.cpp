/*
 * Checks how a float currency value is built, calculated with, shown and saved. Most tests walk a
 * table of inputs and expected results, and where a member and a static or overloaded form exist,
 * both are often held to the same row. The display tests go from value to text, and one helper
 * turns a text back into an amount so that a sweep over many magnitudes can bound the error. The
 * arithmetic and parsing tests fix which inputs are refused and where results stop. The tests
 * share no values of their own, but the last one uses the process-wide log capture and has to
 * restore it.
 */
#include "numbers/FloatInfinityNumber.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Log.h"

namespace {

using Util::FloatInfinityNumber;

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(FloatInfinityNumberTest, DisplayText) {
    // Positive values are cut, not rounded: 999.999 shows 999.99 and 999999 shows 999k. Negative
    // values go down, away from zero, so -0.001 shows -0.01, and they get no unit, so -5000 stays
    // in full. 0.29f is stored slightly below 0.29, so cutting its exact binary value would show
    // 0.28; the row keeps that from happening.
    const std::pair<float, std::string> cases[] = {
        {0.0f, "0"},           {3.0f, "3"},           {12.5f, "12.5"},          {0.29f, "0.29"},
        {999.999f, "999.99"},  {1000.0f, "1.00k"},    {12345.0f, "12.3k"},      {999999.0f, "999k"},
        {1000000.0f, "1.00m"}, {2500000.0f, "2.50m"}, {1234567890.0f, "1.23g"}, {-12.345f, "-12.35"},
        {-0.001f, "-0.01"},    {-5000.0f, "-5000"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FloatInfinityNumber(value).ToString(), text) << value;
        EXPECT_EQ(FloatInfinityNumber::ToSignificant(value), text) << value;
    }
}

TEST(FloatInfinityNumberTest, LetterUnitsFollowT) {
    // 16 integer digits show z, 19 show aa.
    EXPECT_EQ(FloatInfinityNumber(2e15f).GetValueAndUnit().second, "z");
    EXPECT_EQ(FloatInfinityNumber(2e15f).ToString().back(), 'z');
    EXPECT_EQ(FloatInfinityNumber(5e18f).GetValueAndUnit().second, "aa");
    const std::string text = FloatInfinityNumber(5e18f).ToString();
    EXPECT_EQ(text.substr(text.size() - 2), "aa");
    // The argument is a count of integer digits, not a power: 13 digits begin at 10^12, which is
    // 1000^4, the fourth unit.
    EXPECT_EQ(FloatInfinityNumber::GetUnit(13), "t");
}

TEST(FloatInfinityNumberTest, ValueAndUnitDropsTheFractionBelowAThousand) {
    // Below a thousand the number loses its whole fraction, unlike ToString, which shows 12.5 for
    // 12.5. From a thousand up it keeps three digits. The pairs are compared exactly, so the
    // number has to be the very float that 1.23f is.
    const std::tuple<float, float, std::string> cases[] = {
        {0.0f, 0.0f, ""},      {45.7f, 45.0f, ""},       {999.9f, 999.0f, ""},
        {1234.0f, 1.23f, "k"}, {123456.0f, 123.0f, "k"},
    };
    for (const auto& [value, shown, unit] : cases) {
        EXPECT_EQ(FloatInfinityNumber(value).GetValueAndUnit(), std::make_pair(shown, unit)) << value;
        EXPECT_EQ(FloatInfinityNumber::GetValueAndUnit(value), std::make_pair(shown, unit)) << value;
    }
    EXPECT_EQ(FloatInfinityNumber(1234.0f).GetSignificant(), "1.23");
}

TEST(FloatInfinityNumberTest, CounterText) {
    // The counter form pads to three digits, so 5 shows 5.00 and 45 shows 45.0 where ToString
    // would drop the zeros.
    const std::pair<float, std::string> cases[] = {
        {12345.0f, "12.3k"}, {123456.0f, "123k"}, {45.0f, "45.0"},    {5.0f, "5.00"},
        {150.0f, "150"},     {0.0f, "0.00"},      {1000.0f, "1.00k"},
    };
    for (const auto& [coins, text] : cases)
        EXPECT_EQ(FloatInfinityNumber(coins).ToCounterText(), text) << coins;

    // The counter animates between shown values and formats each frame's value.
    EXPECT_EQ(FloatInfinityNumber::ToCounterText(1.5f, "K"), "1.50K");
    EXPECT_EQ(FloatInfinityNumber::ToCounterText(123.45f, "K"), "123K");
    // With one decimal, as for other values below 100, this would round to 100.0 and show four
    // digits. The number of decimals has to suit the rounded value.
    EXPECT_EQ(FloatInfinityNumber::ToCounterText(99.996f, ""), "100");
    EXPECT_EQ(FloatInfinityNumber::ToCounterText(std::nanf(""), "k"), "0.00k");
}

// The amount a display text stands for: its digits times 1000 to the power of the unit's rank
// (k 1, m 2, g 3, t 4, then z 5, aa 6 ...).
double AmountShown(const std::string& text) {
    // The scan takes no minus sign, so a negative text would leave the number part empty and
    // std::stod would throw. Pass only texts of values that are zero or more.
    size_t i = 0;
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
    const std::string unit = text.substr(i);
    int rank = 0;
    // These four letters must be matched before the general rule, which would rank k as 11 - 21 =
    // -10.
    if (unit.size() == 1 && std::string("kmgt").find(unit[0]) != std::string::npos) {
        rank = static_cast<int>(std::string("kmgt").find(unit[0])) + 1;
    } else if (!unit.empty()) {
        long letters = 0;
        // Reads the letters as a base-26 number with a = 1 and no zero digit, so z is 26 and aa is
        // 1 * 26 + 1 = 27.
        for (char c : unit) letters = letters * 26 + (c - 'a' + 1);
        // Taking off 21 makes z follow t: z gives 5, aa gives 6, and ad gives 30 - 21 = 9, which
        // stands for 1000^9 = 10^27.
        rank = static_cast<int>(letters) - 21;
    }
    return std::stod(text.substr(0, i)) * std::pow(1000.0, rank);
}

TEST(FloatInfinityNumberTest, AroundEveryPowerOfTenTheTextsShowTheValue) {
    // The floats nearest below, at and above each power of ten, and a step of a thousandth on
    // either side. Three truncated digits lose less than 1%; the float's digits may round up by
    // a hair, never by a unit.
    for (int power = 3; power <= 30; ++power) {
        const float at = static_cast<float>(std::pow(10.0, power));
        std::vector<float> probes = {at, at * 0.999f, at * 1.001f};
        float below = at, above = at;
        for (int i = 0; i < 8; ++i) {
            // Each pass moves one representable float further out on both sides, so the eight
            // nearest neighbours each way are probed.
            probes.push_back(below = std::nextafter(below, 0.0f));
            probes.push_back(above = std::nextafter(above, kInf));
        }
        for (float value : probes) {
            const FloatInfinityNumber n(value);
            for (const std::string& text : {n.ToString(), n.ToCounterText()}) {
                const double shown = AmountShown(text);
                // The worst cut is a value just under 1.01 shown as 1.00, a ratio of about 0.990,
                // so 0.989 leaves a little room.
                EXPECT_GE(shown, 0.989 * value) << text << " for " << value;
                // The upper bound allows only the small rise at a unit's edge, such as
                // 9.99999996e11 shown as 1.00t. Showing a unit too high would miss it by a factor
                // of 1000.
                EXPECT_LE(shown, 1.000001 * value) << text << " for " << value;
            }
        }
    }
    // Just below 10^12 and 10^15 the digits round up to the next unit: both forms say so.
    const std::tuple<float, std::string, std::string> cases[] = {
        {9.99999996e11f, "1.00t", "1.00t"},
        {9.99999987e14f, "1.00z", "1.00z"},
        {9.99999988e26f, "1.00ad", "1.00ad"},
        {999999.0f, "999k", "999k"},
    };
    for (const auto& [value, plain, counter] : cases) {
        EXPECT_EQ(FloatInfinityNumber(value).ToString(), plain) << value;
        EXPECT_EQ(FloatInfinityNumber(value).ToCounterText(), counter) << value;
    }
}

TEST(FloatInfinityNumberTest, Arithmetic) {
    // The second argument is a power of ten: 1.5 * 10^3 = 1500. AddDigits below shifts the same
    // way, taking 6000 back to 6 with -3.
    FloatInfinityNumber n(1.5f, 3);
    EXPECT_EQ(n.Value, 1500.0f);
    n.Add(500.0f);
    n.Add(FloatInfinityNumber(1000.0f));
    EXPECT_EQ(n.Value, 3000.0f);
    n.Mul(2.0f);
    n.AddDigits(-3);
    EXPECT_EQ(n.Value, 6.0f);
    n.Use(FloatInfinityNumber(4.0f));
    n.Use(5.0f);  // never refused: the balance may go negative
    EXPECT_EQ(n.Value, -3.0f);
    EXPECT_EQ(n.ToString(), "-3");
    // These three calls must leave the value as it is, even when it is negative.
    n.CheckDigits(0);
    n.CheckMoveUp();
    n.CheckZeroFill();
    EXPECT_EQ(n.Value, -3.0f);

    // 10^400 is beyond even a double, and zero times infinity would be NaN, so a zero value has to
    // stay zero whatever the power. Any other value stops at the largest float, as the next line
    // checks.
    EXPECT_EQ(FloatInfinityNumber(0.0f, 400).Value, 0.0f);
    EXPECT_EQ(FloatInfinityNumber(1.0f, 400).Value, std::numeric_limits<float>::max());
    EXPECT_NEAR(FloatInfinityNumber::Exp(1.0f).Value, 2.7182817f, 1e-6f);
}

TEST(FloatInfinityNumberTest, CanPay) {
    // A cost equal to the balance can be paid, but a negative balance cannot pay even 0. Use does
    // not check this itself, so a caller that must not go below zero has to ask CanPay first.
    const std::tuple<float, float, bool> cases[] = {
        {100, 100, true}, {100, 99.5f, true}, {100, 100.5f, false},
        {0, 0, true},     {-1, 0, false},     {5, -3, true},
    };
    for (const auto& [balance, cost, expected] : cases) {
        EXPECT_EQ(FloatInfinityNumber(balance).CanPay(cost), expected) << balance << " " << cost;
        EXPECT_EQ(FloatInfinityNumber(balance).CanPay(FloatInfinityNumber(cost)), expected)
            << balance << " " << cost;
    }
}

// Infinity and NaN never enter a currency value: a non-finite operand is refused and a result past
// the float's range stops at the largest float, so the balance is always a number.
TEST(FloatInfinityNumberTest, InfinityAndNaNNeverEnter) {
    constexpr float kMax = std::numeric_limits<float>::max();
    const float nan = std::nanf("");
    const auto add = [](float start, float v) {
        FloatInfinityNumber n(start);
        n.Add(v);
        return n.Value;
    };
    // Setting the field directly gets past the constructor's refusal, so this shows that Add
    // checks the operand's value itself.
    const auto addNumber = [](float start, float v) {
        FloatInfinityNumber n(start);
        FloatInfinityNumber by;
        by.Value = v;  // a value that got in some other way
        n.Add(by);
        return n.Value;
    };
    const auto use = [](float start, float v) {
        FloatInfinityNumber n(start);
        n.Use(v);
        return n.Value;
    };
    const auto mul = [](float start, float v) {
        FloatInfinityNumber n(start);
        n.Mul(v);
        return n.Value;
    };
    // Each row pairs an actual result with the expected one. A refused operand leaves the 5
    // untouched, and a refused starting value gives 0. Finite operands whose result is too large
    // stop at the limit: 1e30 * -1e30 gives -kMax. The text 1e39 is refused and gives 0, while
    // 3e38 with a power of 1 is calculated and gives kMax.
    const std::pair<float, float> cases[] = {
        {FloatInfinityNumber(kInf).Value, 0},
        {FloatInfinityNumber(-kInf, 2).Value, 0},
        {FloatInfinityNumber(nan).Value, 0},
        {FloatInfinityNumber(std::string_view("Infinity")).Value, 0},
        {FloatInfinityNumber(std::string_view("-inf")).Value, 0},
        {FloatInfinityNumber(std::string_view("1e39")).Value, 0},
        {FloatInfinityNumber(std::string_view("NaN")).Value, 0},
        {add(5, kInf), 5},
        {add(5, nan), 5},
        {addNumber(5, kInf), 5},
        {addNumber(5, nan), 5},
        {use(5, -kInf), 5},
        {use(5, nan), 5},
        {mul(5, kInf), 5},
        {mul(5, nan), 5},
        {add(kMax, kMax), kMax},
        {use(-kMax, kMax), -kMax},
        {mul(1e30f, -1e30f), -kMax},
        {mul(0, 1e30f), 0},
        {FloatInfinityNumber(3e38f, 1).Value, kMax},
        {FloatInfinityNumber::Exp(100).Value, kMax},
    };
    // NaN is unequal to everything, so a NaN that got in would fail its row.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
    FloatInfinityNumber big(1e38f);
    big.AddDigits(5);
    EXPECT_EQ(big.Value, kMax);
}

TEST(FloatInfinityNumberTest, RawTextReadsBackExactly) {
    // The range ends are included: the largest float and the smallest normal one. Equality is
    // exact, since a saved balance must not drift by a bit.
    const float cases[] = {0.0f,  1.0f,   12.5f,  0.1f,          1234567.0f,     123456789.0f,
                           1e20f, 1e-10f, -5.25f, 3.4028235e38f, 1.17549435e-38f};
    for (float value : cases) {
        const FloatInfinityNumber n(value);
        const std::string raw = n.ToStringRaw();
        EXPECT_EQ(FloatInfinityNumber(raw).Value, value) << raw;
        EXPECT_EQ(n.TryParse(), std::make_pair(true, value)) << raw;
    }
    EXPECT_EQ(FloatInfinityNumber(1000000.0f).ToStringRaw(), "1000000");
    EXPECT_EQ(FloatInfinityNumber(12.5f).ToStringRaw(), "12.5");
    EXPECT_EQ(FloatInfinityNumber(1e20f).ToStringRaw(), "1E+20");
    FloatInfinityNumber nan;
    nan.Value = std::nanf("");  // only by assigning the field
    EXPECT_EQ(nan.TryParse().first, false);
}

TEST(FloatInfinityNumberTest, SaveTextThatIsNotANumberGivesZero) {
    // The whole text has to be a number, apart from spaces around it. The last row gives its
    // length so that the null character stays in the string; a parser that stopped there would
    // read 1.
    const std::pair<std::string, float> cases[] = {
        {"123.5", 123.5f}, {" 42 ", 42.0f}, {"1E+20", 1e20f}, {"-7", -7.0f}, {"1e39", 0.0f},
        {"", 0.0f},        {"abc", 0.0f},   {"12abc", 0.0f},  {"NaN", 0.0f}, {"0x10", 0.0f},
        {"1,5", 0.0f},     {".", 0.0f},     {"1e", 0.0f},     {"--1", 0.0f}, {std::string("1\0", 2), 0.0f},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(FloatInfinityNumber(text).Value, value) << '"' << text << '"';
}

TEST(FloatInfinityNumberTest, NonFiniteValuesStillDisplay) {
    // The entry points refuse them; a value assigned straight to the field must still display.
    const auto holding = [](float v) {
        FloatInfinityNumber n;
        n.Value = v;
        return n;
    };
    EXPECT_EQ(holding(std::nanf("")).ToString(), "0");
    EXPECT_EQ(holding(kInf).ToString(), FloatInfinityNumber(std::numeric_limits<float>::max()).ToString());
    // 3.4e38 and the largest float, about 3.4028e38, share their first three digits, so they show
    // the same text.
    EXPECT_EQ(holding(kInf).ToCounterText(), FloatInfinityNumber(3.4e38f).ToCounterText());
    EXPECT_EQ(holding(-kInf).ToString(), FloatInfinityNumber(-std::numeric_limits<float>::max()).ToString());
}

TEST(FloatInfinityNumberTest, TestLogsEveryUnitInMagenta) {
    platform::Debug::SetCapture(true);
    // The capture is process-wide, so earlier lines have to go before the exact count of 100 can
    // hold.
    platform::Debug::ClearCaptured();
    FloatInfinityNumber::Test();
    EXPECT_EQ(platform::Debug::Captured().size(), 100u);
    EXPECT_TRUE(platform::Debug::Contains("<color=magenta>19 : aa</color>"));
    // The checks above are EXPECT, not ASSERT, so this clean-up runs even when one fails and later
    // tests start with capture off.
    platform::Debug::ClearCaptured();
    platform::Debug::SetCapture(false);
}

}  // namespace
