/*
 * Pins down ListInfinityNumber, a number kept as a list of decimal digits with the lowest digit
 * first, so that 5500 is {0, 0, 5, 5}. The tests build values from floats, from text or from a raw
 * list, change them with Add, Use, Mul or AddDigits, and read them back in full through
 * ToStringRaw or shortened with a unit through ToString. Several look at Value directly, because
 * the list must return to one digit per element after an operation, with the sign of a negative
 * number held in the top element. The fixture captures the log around each test, so refused
 * operations can be checked by their error message as well as by their result.
 */
#include "numbers/ListInfinityNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace {

using Util::ListInfinityNumber;

// Sets Value directly, so the list reaches a test exactly as given: {12} stays a single element
// until an operation normalises it.
ListInfinityNumber FromDigits(std::vector<int32_t> digits) {
    ListInfinityNumber n;
    n.Value = std::move(digits);
    return n;
}

class ListInfinityNumberTest : public ::testing::Test {
  protected:
    // The capture is static state shared between tests. Clearing it here keeps an earlier message
    // from satisfying a Contains check and keeps the exact line count in the last test true.
    void SetUp() override {
        platform::Debug::SetCapture(true);
        platform::Debug::ClearCaptured();
    }
    void TearDown() override {
        platform::Debug::ClearCaptured();
        platform::Debug::SetCapture(false);
    }
};

TEST_F(ListInfinityNumberTest, NewNumberIsTheListZero) {
    // Zero is one element holding 0, not an empty list.
    ListInfinityNumber n;
    EXPECT_EQ(n.Value, std::vector<int32_t>{0});
    EXPECT_EQ(n.ToString(), "0");
    EXPECT_EQ(n.GetValueAndUnit(), std::make_pair(0.0f, std::string()));
}

// One float with its expected forms: raw has every digit, significant at most three of them, and
// shown is that shortened value as a float. For 12345 these are "12345", "12.3" with unit "k", and
// 12.3.
struct FromFloatCase {
    float value;
    std::string raw;
    std::string significant;
    std::string unit;
    float shown;
};

// Digits are cut, not rounded: 999.9 stays "999" instead of becoming "1.00k", 12345 shows 12.3,
// and 0.75 has no whole digit, so it is zero.
TEST_F(ListInfinityNumberTest, BuildsDigitsAndDisplayFromFloat) {
    const FromFloatCase cases[] = {
        {0.0f, "0", "0", "", 0.0f},
        {7.0f, "7", "7", "", 7.0f},
        {45.7f, "45", "45", "", 45.0f},
        {345.0f, "345", "345", "", 345.0f},
        {999.5f, "999", "999", "", 999.0f},
        {999.9f, "999", "999", "", 999.0f},
        {1000.0f, "1000", "1.00", "k", 1.0f},
        {1234.0f, "1234", "1.23", "k", 1.23f},
        {12345.0f, "12345", "12.3", "k", 12.3f},
        {123456.0f, "123456", "123", "k", 123.0f},
        {1000000.0f, "1000000", "1.00", "m", 1.0f},
        {1234567.0f, "1234567", "1.23", "m", 1.23f},
        {0.75f, "0", "0", "", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ListInfinityNumber n(c.value);
        EXPECT_EQ(n.ToStringRaw(), c.raw);
        EXPECT_EQ(n.GetSignificant(), c.significant);
        EXPECT_EQ(n.ToString(), c.significant + c.unit);
        // The pair compares floats exactly, so the number returned must be the very float that the
        // literal gives, not merely a close one.
        EXPECT_EQ(n.GetValueAndUnit(), std::make_pair(c.shown, c.unit));
        // The static shortcut has to agree with building a number and calling ToString on it.
        EXPECT_EQ(ListInfinityNumber::ToSignificant(c.value), c.significant + c.unit);
        for (int32_t d : n.Value) {
            EXPECT_GE(d, 0);
            EXPECT_LE(d, 9);
        }
    }
}

// A unit covers three digit counts: 4 to 6 is k, 7 to 9 is m. Two-letter units start at 19, so 94
// gives (94 - 19) / 3 = 25 steps past aa, which is az, and 97 moves on to ba.
TEST_F(ListInfinityNumberTest, UnitNamesFollowTheDigitCount) {
    const std::pair<int32_t, std::string> cases[] = {
        {-5, ""},  {0, ""},   {3, ""},   {4, "k"},  {6, "k"},   {7, "m"},   {9, "m"},   {10, "g"},  {12, "g"},
        {13, "t"}, {15, "t"}, {16, "z"}, {18, "z"}, {19, "aa"}, {22, "ab"}, {94, "az"}, {97, "ba"},
    };
    for (const auto& [digits, unit] : cases) EXPECT_EQ(ListInfinityNumber::GetUnit(digits), unit) << digits;
    // Extremes must not overflow.
    EXPECT_EQ(ListInfinityNumber::GetUnit(std::numeric_limits<int32_t>::min()), "");
    // Only a non-empty name is asked for at the upper limit; the letters themselves are not fixed
    // here.
    EXPECT_FALSE(ListInfinityNumber::GetUnit(std::numeric_limits<int32_t>::max()).empty());
}

TEST_F(ListInfinityNumberTest, NormalisationCarriesEveryElementIntoDigits) {
    ListInfinityNumber twelve = FromDigits({12});
    // Adding zero changes no amount, so it serves to run normalisation alone: 12 leaves 2 and
    // carries 1.
    twelve.Add(ListInfinityNumber());
    EXPECT_EQ(twelve.Value, (std::vector<int32_t>{2, 1}));

    // A carry out of the top element must itself be split into digits.
    ListInfinityNumber n(55.0f);
    // By hand: the low 5 becomes 500, leaves 0 and carries 50; the next becomes 550, leaves 0 and
    // carries 55, which has to end as two elements, 5 and 5.
    n.Mul(100.0f);
    EXPECT_EQ(n.Value, (std::vector<int32_t>{0, 0, 5, 5}));
    EXPECT_EQ(n.ToString(), "5.50k");

    // Lowest digit first, this reads 003, so the two zeros at the end of the list are leading
    // zeros and must go.
    ListInfinityNumber zeros = FromDigits({3, 0, 0});
    zeros.Add(ListInfinityNumber());
    EXPECT_EQ(zeros.Value, std::vector<int32_t>{3});
}

// The difference is a minus b, and both results are compared as raw text, so no digit is hidden by
// shortening.
struct ArithmeticCase {
    float a;
    float b;
    std::string sum;
    std::string difference;
};

TEST_F(ListInfinityNumberTest, AddAndUseMatchDecimalArithmetic) {
    const ArithmeticCase cases[] = {
        {0, 0, "0", "0"},
        {999, 1, "1000", "998"},
        {1000, 99, "1099", "901"},  // borrows through a whole digit: 0 - 9 - 1
        {100, 19, "119", "81"},
        {5, 12, "17", "-7"},
        {12, 1234, "1246", "-1222"},
        {123456, 123456, "246912", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        ListInfinityNumber sum(c.a);
        sum.Add(ListInfinityNumber(c.b));
        EXPECT_EQ(sum.ToStringRaw(), c.sum);
        ListInfinityNumber difference(c.a);
        difference.Use(ListInfinityNumber(c.b));
        EXPECT_EQ(difference.ToStringRaw(), c.difference);
        // The top element is left out because it may hold the sign. Every element below it must be
        // a plain digit even when the result is negative, as in 5 - 12.
        for (size_t i = 0; i + 1 < difference.Value.size(); ++i) {
            EXPECT_GE(difference.Value[i], 0);
            EXPECT_LE(difference.Value[i], 9);
        }
    }
}

TEST_F(ListInfinityNumberTest, UseLeavesItsArgumentAsItWas) {
    ListInfinityNumber balance(500.0f);
    const ListInfinityNumber cost(120.0f);
    ListInfinityNumber argument(cost);
    // The same argument is used twice on purpose: 500 - 120 - 120 = 260 holds only if the first
    // call did not borrow inside the argument's own list.
    balance.Use(argument);
    balance.Use(argument);
    EXPECT_EQ(argument.Value, cost.Value);
    EXPECT_EQ(balance.ToStringRaw(), "260");

    // Here the list being read is also the one being written, and the result must still collapse
    // to a single 0.
    ListInfinityNumber self(42.0f);
    self.Use(self);
    EXPECT_EQ(self.Value, std::vector<int32_t>{0});
}

TEST_F(ListInfinityNumberTest, NegativeNumbersStayShortAndReadable) {
    ListInfinityNumber n(5.0f);
    n.Use(ListInfinityNumber(12.0f));
    const std::vector<int32_t> once = n.Value;
    for (int i = 0; i < 5; ++i) n.Add(ListInfinityNumber());
    EXPECT_EQ(n.Value, once);  // repeated normalisation must not grow the list
    EXPECT_LT(n.Value.back(), 0);
    EXPECT_EQ(n.ToString(), "-7");
    // A balance below zero cannot cover even a price of 0.
    EXPECT_FALSE(n.CanPay(0.0f));

    ListInfinityNumber big(-1234.0f);
    EXPECT_EQ(big.ToStringRaw(), "-1234");
    EXPECT_EQ(big.ToString(), "-1.23k");
    EXPECT_EQ(big.GetValueAndUnit(), std::make_pair(-1.23f, std::string("k")));
    // Raw text fed to the text constructor must rebuild the same list, element for element, for a
    // negative number too.
    EXPECT_EQ(ListInfinityNumber(big.ToStringRaw()).Value, big.Value);
}

// The factor loses its fraction before the multiplication: 123 x 2.9 is 123 x 2 = 246, not 356.
// NaN counts as 0, and a factor outside the int32_t range is clamped to its nearest limit, which a
// value of 1 makes visible.
TEST_F(ListInfinityNumberTest, MultipliesByTheTruncatedFactor) {
    const std::tuple<float, float, std::string> cases[] = {
        {123, 3, "369"},
        {123, 2.9f, "246"},
        {5, -2, "-10"},
        {999, 0, "0"},
        {7, std::nanf(""), "0"},
        {1, 1e20f, "2147483647"},  // saturates instead of overflowing
        {1, -1e20f, "-2147483648"},
    };
    for (const auto& [value, factor, raw] : cases) {
        ListInfinityNumber n(value);
        n.Mul(factor);
        EXPECT_EQ(n.ToStringRaw(), raw) << value << " x " << factor;
    }
}

TEST_F(ListInfinityNumberTest, CanPayComparesAmounts) {
    const std::tuple<float, float, bool> cases[] = {
        {100, 99, true},    {99, 100, false}, {100, 100, true}, {0, 0, true},   {1234, 1243, false},
        {1243, 1234, true}, {0, 1, false},    {-5, 0, false},   {5, -47, true}, {-5, -7, false},
    };
    // Both overloads, number and float, must agree. The highest differing digit decides: 1234
    // cannot pay 1243 because 3 is below 4 in the tens, although its units are larger. Signs count
    // as well, so 5 covers -47.
    for (const auto& [mine, check, expected] : cases) {
        EXPECT_EQ(ListInfinityNumber(mine).CanPay(ListInfinityNumber(check)), expected)
            << mine << " vs " << check;
        EXPECT_EQ(ListInfinityNumber(mine).CanPay(check), expected) << mine << " vs " << check;
    }
}

TEST_F(ListInfinityNumberTest, AddDigitsShiftsByPowersOfTen) {
    ListInfinityNumber n(12.0f, 3);
    EXPECT_EQ(n.ToStringRaw(), "12000");
    n.AddDigits(-2);
    EXPECT_EQ(n.ToStringRaw(), "120");
    // Removing more digits than the number has ends at zero, not at an empty list.
    n.AddDigits(-5);
    EXPECT_EQ(n.ToStringRaw(), "0");
    ListInfinityNumber negative(-1234.0f);
    // Dropping a digit cuts toward zero: -1234 becomes -123, where rounding down would give -124.
    negative.AddDigits(-1);
    EXPECT_EQ(negative.ToStringRaw(), "-123");
    ListInfinityNumber zero;
    // Zero shifted by any power of ten is still zero, so even the largest count must not grow the
    // list.
    zero.AddDigits(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(zero.Value, std::vector<int32_t>{0});
}

TEST_F(ListInfinityNumberTest, AddDigitsRefusesAnAbsurdLength) {
    ListInfinityNumber n(5.0f);
    // A non-zero value would need over two billion elements here, so the call leaves the number
    // unchanged and logs an error.
    n.AddDigits(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(n.ToStringRaw(), "5");
    EXPECT_TRUE(platform::Debug::Contains("AddDigits", platform::LogLevel::Error));
}

TEST_F(ListInfinityNumberTest, ExpBuildsBlocksOfTwentySixDigits) {
    // The result is approximate: e^61 is about 3.1e26, while the expected text is 2e26, which
    // matches 1e26 for e^60 times e cut to 2. Small powers are cut as well: e^2 = 7.39 gives 7 and
    // e^-3 gives 0.
    EXPECT_EQ(ListInfinityNumber::Exp(61).ToStringRaw(), "2" + std::string(26, '0'));
    EXPECT_EQ(ListInfinityNumber::Exp(0).ToStringRaw(), "1");
    EXPECT_EQ(ListInfinityNumber::Exp(2).ToStringRaw(), "7");
    EXPECT_EQ(ListInfinityNumber::Exp(-3).ToStringRaw(), "0");
    EXPECT_EQ(ListInfinityNumber::Exp(-std::numeric_limits<float>::infinity()).ToStringRaw(), "0");
}

TEST_F(ListInfinityNumberTest, ExpOfANonFinitePowerIsZero) {
    EXPECT_EQ(ListInfinityNumber::Exp(std::nanf("")).ToStringRaw(), "0");
    EXPECT_EQ(ListInfinityNumber::Exp(std::numeric_limits<float>::infinity()).ToStringRaw(), "0");
    EXPECT_TRUE(platform::Debug::Contains("Exp", platform::LogLevel::Error));
}

// A character that is no digit keeps its place as a 0, so "1a3" is 103. A minus counts as a sign
// only at the front, leading zeros are dropped, and text without digits is zero.
TEST_F(ListInfinityNumberTest, TextGivesOneDigitPerCharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"12345", "12345"}, {"0", "0"},     {"", "0"},  {"abc", "0"},   {"1a3", "103"},
        {"0012", "12"},     {"-47", "-47"}, {"-", "0"}, {"4-7", "407"},
    };
    for (const auto& [text, raw] : cases) {
        ListInfinityNumber n(text);
        EXPECT_EQ(n.ToStringRaw(), raw) << '"' << text << '"';
        EXPECT_FALSE(n.Value.empty());
    }
    EXPECT_EQ(ListInfinityNumber("0012").ToString(), "12");
    // Forty digits lie (40 - 19) / 3 = 7 steps past aa, hence ah, with one digit before the point.
    // Rounding would have turned 9.99 into 10.0.
    EXPECT_EQ(ListInfinityNumber(std::string(40, '9')).ToString(), "9.99ah");
}

// The largest float is about 3.4e38, which takes 39 digits. Infinity is treated as that value and
// NaN as zero, so every float ends in a finite list.
TEST_F(ListInfinityNumberTest, LargeAndNonFiniteFloatsGiveDefinedDigits) {
    const float max = std::numeric_limits<float>::max();
    ListInfinityNumber largest(max);
    EXPECT_EQ(largest.Value.size(), 39u);
    EXPECT_EQ(ListInfinityNumber(std::numeric_limits<float>::infinity()).Value, largest.Value);
    EXPECT_EQ(ListInfinityNumber(std::nanf("")).Value, std::vector<int32_t>{0});
    EXPECT_EQ(ListInfinityNumber(2e15f).GetValueAndUnit().second, "z");
    EXPECT_EQ(ListInfinityNumber(5e18f).GetValueAndUnit().second, "aa");
}

TEST_F(ListInfinityNumberTest, TryParseReadsTheRawDigits) {
    EXPECT_EQ(ListInfinityNumber(1234.0f).TryParse(), std::make_pair(true, 1234.0f));
    EXPECT_EQ(ListInfinityNumber(-7.0f).TryParse(), std::make_pair(true, -7.0f));
}

// Value is public, so a caller can empty it. An empty list must read as zero, and Add must rebuild
// it.
TEST_F(ListInfinityNumberTest, HandlesAnEmptyValueList) {
    ListInfinityNumber n;
    n.Value.clear();
    EXPECT_EQ(n.ToString(), "0");
    EXPECT_EQ(n.ToStringRaw(), "0");
    EXPECT_TRUE(n.CanPay(0.0f));
    n.Add(3.0f);
    EXPECT_EQ(n.Value, std::vector<int32_t>{3});
}

TEST_F(ListInfinityNumberTest, TestLogsEveryUnitInMagenta) {
    ListInfinityNumber::Test();
    // One line for each digit count from 0 to 99. Small counts have no unit, so the text after the
    // colon is empty for 0.
    EXPECT_EQ(platform::Debug::Captured().size(), 100u);
    EXPECT_TRUE(platform::Debug::Contains("<color=magenta>0 : </color>"));
    EXPECT_TRUE(platform::Debug::Contains("<color=magenta>16 : z</color>"));
    EXPECT_TRUE(platform::Debug::Contains("<color=magenta>99 : ba</color>"));
}

}  // namespace
