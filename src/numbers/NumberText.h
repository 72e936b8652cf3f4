#pragma once
// Locale-independent float text for the number types: the stored form must read back the same
// whatever locale the process runs under, and stored text is outside input.
#include <string>
#include <string_view>

namespace Util {

struct NumberText {
    // Shortest text that reads back as the same float: plain digits for decimal exponents -5..14,
    // otherwise "1.5E+20". Infinities are "Infinity" / "-Infinity", NaN is "NaN".
    static std::string General(float value);
    // Fixed notation with the given count of decimals (rounded), e.g. Fixed(5, 2) is "5.00".
    static std::string Fixed(float value, int decimals);
    // Accepts optional surrounding blanks, a sign, digits with an optional point and an optional
    // exponent, or "inf" / "infinity" (any case). Values past the float's range read as infinite.
    // Anything else (empty, "nan", hex, trailing garbage) is refused and out is left alone.
    static bool TryParse(std::string_view text, float& out);
};

}  // namespace Util
