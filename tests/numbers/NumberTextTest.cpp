/*
 * Checks the conversions between floats and text in NumberText, whose output must not depend on
 * the locale. General is compared with StreamGeneral, a slower writer built on standard streams,
 * TryParse with what an input stream reads, and Fixed with what a stream in fixed notation writes.
 * Hand-picked edge cases come first, then wide samples of float bit patterns and generated digit
 * strings. Comparisons are exact, since a text that differs by one character or a float that
 * differs by one bit would change stored values.
 */
#include "numbers/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Util::NumberText;

TEST(NumberTextTest, GeneralIsShortAndSwitchesToExponentForLargeAndTinyValues) {
    // Plain notation runs from 1e-5 up to just under 1e15, and outside that range the exponent has
    // a sign and at least two digits. Negative zero loses its sign.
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

// The stream-based writer General replaced, kept here as the reference: the coin texts are in
// players' saves, so the new one must write exactly what this one did.
std::string StreamGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero also compares equal to 0, so it leaves here without a minus.
    if (value == 0.0f) return "0";
    std::string digits;
    int exponent = 0;
    // Looks for the fewest significant digits that read back as the same float: 0.1f stops after
    // one digit although its binary value is not exactly 0.1. Nine digits are enough for any
    // float, so the last pass always has a usable text.
    for (int precision = 1; precision <= 9; ++precision) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        // In scientific notation the precision counts digits after the point, so one significant
        // digit needs a precision of 0.
        out.precision(precision - 1);
        out << std::scientific << std::fabs(value);
        const std::string s = out.str();
        digits.clear();
        size_t i = 0;
        for (; i < s.size() && s[i] != 'e'; ++i)
            if (s[i] >= '0' && s[i] <= '9') digits.push_back(s[i]);
        // The scan stopped at the 'e', so the text after it is the signed exponent: "e-06" gives
        // -6.
        exponent = i < s.size() ? std::atoi(s.c_str() + i + 1) : 0;
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        // Puts the trimmed digits back into a readable number, so 125 with exponent 1 becomes
        // "1.25e1". A lone digit gets ".0" to keep the form uniform.
        std::istringstream in(digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0") + "e" +
                              std::to_string(exponent));
        in.imbue(std::locale::classic());
        float back = 0.0f;
        in >> back;
        if (!in.fail() && back == std::fabs(value)) break;
    }
    std::string text = value < 0 ? "-" : "";
    const int count = static_cast<int>(digits.size());
    // The exponent belongs to the first digit: 1e-5 has -5 and stays plain, 1e-6 has -6 and takes
    // the E form.
    if (exponent >= 15 || exponent < -5) {
        text += digits.substr(0, 1);
        if (count > 1) text += "." + digits.substr(1);
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        text += buf;
    } else if (exponent >= 0) {
        // Digits before the point. For 12.5 the digits are 125 and the exponent is 1, so two go in
        // front; for 1e8 the single digit is padded with eight zeros.
        const int intDigits = exponent + 1;
        if (count <= intDigits)
            text += digits + std::string(static_cast<size_t>(intDigits - count), '0');
        else
            text += digits.substr(0, static_cast<size_t>(intDigits)) + "." + digits.substr(static_cast<size_t>(intDigits));
    } else {
        // 0.01 has exponent -2, so one zero goes between the point and the digits.
        text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return text;
}

TEST(NumberTextTest, GeneralWritesWhatTheStreamWriterWrote) {
    std::vector<float> values = {
        1.0f, -1.0f, 0.5f, 1.0f / 3.0f, 2.0f / 3.0f, 9.5f, 99.99f, 999999.9f, 16777216.0f, 16777217.0f,
        123456789.0f, 1e15f, 9.99999e14f, 1e-5f, 9.99999e-6f, 1.17549435e-38f, 1.4e-45f, 3.4028235e38f,
        8.589973e9f, 0.3f, 1e10f, 4.2949673e9f, -2.5e-7f, 7.0e22f, 1e38f};
    // -149 is the exponent of the smallest denormal float and 127 that of the largest power of
    // two. The neighbours on both sides are where a shortest-digits search most easily picks one
    // digit too few.
    for (int e = -149; e <= 127; ++e) {  // powers of two, where a float's neighbours are unevenly spaced
        const float p = std::ldexp(1.0f, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, std::numeric_limits<float>::infinity())});
    }
    // A stride through every bit pattern, both signs, denormals and the largest values included.
    for (uint64_t bits = 1; bits < 0x100000000ull; bits += 104729) {
        float v;
        // The counter is 64 bits wide because its limit, 2^32, does not fit in 32 and the loop
        // would never end. The stride yields about 41,000 patterns.
        const uint32_t b = static_cast<uint32_t>(bits);
        // Copying the bytes reinterprets the bits without breaking the aliasing rules, as a
        // pointer cast would.
        std::memcpy(&v, &b, sizeof v);
        values.push_back(v);
    }
    // Comparing texts rather than floats lets the NaN patterns in the sample match too.
    for (float v : values) EXPECT_EQ(NumberText::General(v), StreamGeneral(v)) << std::hexfloat << v;
}

TEST(NumberTextTest, ParseRefusesNonNumbersAndLeavesOutAlone) {
    const char* refused[] = {"", " ", "nan", "NaN", "+", "e5", "1e", "1e+", "0x1p3", "1.2.3", "1 2", "١"};
    for (const char* text : refused) {
        // A sentinel that no input produces: if it is still there after a refusal, out was not
        // written.
        float out = 99.0f;
        EXPECT_FALSE(NumberText::TryParse(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, 99.0f);
    }
    // Blanks around a number are accepted, though not inside it. A value too large for a float
    // reads as infinity and one too small as 0, and both count as success.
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

TEST(NumberTextTest, ParseReadsPlainDecimalsAsTheStreamReads) {
    // Plain decimals skip the stream; what they read must be the stream's float to the bit.
    std::vector<std::string> texts = {"16777217", "16777216.5", "0.1", "3.4028235", "999", "1.23", "0.000000000000000000000000001",
                                      "123456789012345678901234567890", "-0", "-16777219", "5.", ".5", "+0.30000001"};
    // 0x7f800000 is the pattern of positive infinity, so the loop stays among the positive finite
    // floats, about 2,000 of them.
    for (uint64_t bits = 1; bits < 0x7f800000ull; bits += 7919 * 131) {
        float v;
        const uint32_t b = static_cast<uint32_t>(bits);
        std::memcpy(&v, &b, sizeof v);
        std::string t = NumberText::General(v);
        // Texts with an exponent are left out, as this test is about plain decimals.
        if (t.find('E') == std::string::npos) texts.push_back(t);
    }
    // The xorshift generator starts from a fixed seed, so each run tests the same strings and a
    // failure can be repeated.
    uint64_t r = 88172645463325252ull;  // digit strings with the point anywhere, up to 30 long
    for (int n = 0; n < 3000; ++n) {
        std::string t;
        const int len = 1 + static_cast<int>(n % 30);
        for (int i = 0; i < len; ++i) {
            r ^= r << 13, r ^= r >> 7, r ^= r << 17;
            t += static_cast<char>('0' + r % 10);
        }
        // The position is below len, so the point may come first and at least one digit follows
        // it. Thirty digits plus a point make 31 characters, which the next line cuts to 30.
        if (len > 1) t.insert(static_cast<size_t>(r % static_cast<uint64_t>(len)), 1, '.');
        texts.push_back(t.size() > 30 ? t.substr(0, 30) : t);
    }
    for (const std::string& text : texts) {
        std::istringstream in(text);
        in.imbue(std::locale::classic());
        float expected = 0.0f;
        in >> expected;
        float out = 99.0f;
        ASSERT_TRUE(NumberText::TryParse(text, out)) << text;
        // Needed beside the comparison below, because -0.0 == 0.0 is true and "-0" must keep its
        // sign.
        EXPECT_EQ(std::signbit(out), std::signbit(expected)) << text;
        EXPECT_EQ(out, expected) << text;
    }
}

// Through this facet a stream would write 1234.5 as "1.234,5". The std::locale built from it owns
// it, so nothing here deletes it.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumberTextTest, IgnoresTheGlobalLocale) {
    // A locale with a decimal comma must not change the stored form.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    float out = 0.0f;
    const bool parsed = NumberText::TryParse("1234.5", out);
    const std::string text = NumberText::General(1234.5f);
    const std::string fixed = NumberText::Fixed(5.0f, 2);
    // The previous locale is put back before any expectation runs, so a failing check cannot leave
    // the comma locale to later tests.
    std::locale::global(previous);
    EXPECT_TRUE(parsed);
    EXPECT_EQ(out, 1234.5f);
    EXPECT_EQ(text, "1234.5");
    EXPECT_EQ(fixed, "5.00");
}

// The coin counter's text: printf's rounding of the exact binary value, as the classic stream
// wrote it (halves to even, a value just under a half down, the largest floats in full).
TEST(NumberTextTest, FixedWritesWhatTheClassicStreamWrites) {
    // With two decimals 0.125 is an exact half and goes to the even 0.12, 0.375 goes to 0.38, and
    // 2.675f, really a little less, gives 2.67. Infinity follows the stream here, unlike the word
    // General writes.
    const float values[] = {0.0f,    -0.0f,    0.125f,  0.375f,
                            2.675f,  99.995f,  1234.5f, 1e10f,
                            3.4e38f, -3.4e38f, 1e-40f,  std::numeric_limits<float>::infinity()};
    for (float v : values)
        for (int decimals : {0, 1, 2, 4}) {
            std::ostringstream stream;
            stream.imbue(std::locale::classic());
            stream.precision(decimals);
            stream << std::fixed << v;
            EXPECT_EQ(NumberText::Fixed(v, decimals), stream.str()) << v << " " << decimals;
        }
    // Negative decimals count as 0, and 2.5 then rounds to the even 2.
    EXPECT_EQ(NumberText::Fixed(2.5f, -1), "2");
    std::string longer(102, '0');  // longer than the buffer; built in place (g++ 12's false -Wrestrict)
    longer[0] = '1';
    longer[1] = '.';
    EXPECT_EQ(NumberText::Fixed(1.0f, 100), longer);
}

}  // namespace
