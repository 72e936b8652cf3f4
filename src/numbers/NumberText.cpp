#include "numbers/NumberText.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>

namespace Util {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

// Reads a float from text already checked against the grammar. False on overflow.
bool ReadClassic(const std::string& text, float& out) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float v = 0.0f;
    in >> v;
    if (in.fail()) return false;
    out = v;
    return true;
}

// Scientific text of |value| with the given significant digits: the digit string and the
// decimal exponent of the first digit.
void Scientific(float value, int precision, std::string& digits, int& exponent) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(precision - 1);
    out << std::scientific << std::fabs(value);
    const std::string s = out.str();
    digits.clear();
    size_t i = 0;
    for (; i < s.size() && s[i] != 'e'; ++i) {
        if (IsDigit(s[i])) digits.push_back(s[i]);
    }
    exponent = 0;
    if (i < s.size()) exponent = std::atoi(s.c_str() + i + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string NumberText::General(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";

    // The fewest significant digits that read back exactly; 9 always do for a float.
    std::string digits;
    int exponent = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        Scientific(value, precision, digits, exponent);
        std::string probe = digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0") + "e" +
                            std::to_string(exponent);
        float back = 0.0f;
        if (ReadClassic(probe, back) && back == std::fabs(value)) break;
    }

    std::string text = value < 0 ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent >= 15 || exponent < -5) {
        text += digits.substr(0, 1);
        if (count > 1) text += "." + digits.substr(1);
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        text += buf;
    } else if (exponent >= 0) {
        const int intDigits = exponent + 1;
        if (count <= intDigits) {
            text += digits + std::string(static_cast<size_t>(intDigits - count), '0');
        } else {
            text += digits.substr(0, static_cast<size_t>(intDigits)) + "." +
                    digits.substr(static_cast<size_t>(intDigits));
        }
    } else {
        text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return text;
}

std::string NumberText::Fixed(float value, int decimals) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(decimals < 0 ? 0 : decimals);
    out << std::fixed << value;
    return out.str();
}

bool NumberText::TryParse(std::string_view text, float& out) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    std::string_view body = text.substr(begin, end - begin);

    bool negative = false;
    std::string_view unsignedPart = body;
    if (!unsignedPart.empty() && (unsignedPart[0] == '+' || unsignedPart[0] == '-')) {
        negative = unsignedPart[0] == '-';
        unsignedPart.remove_prefix(1);
    }
    if (EqualsNoCase(unsignedPart, "inf") || EqualsNoCase(unsignedPart, "infinity")) {
        out = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }

    // digits [. digits] [e [sign] digits], at least one mantissa digit.
    size_t i = 0;
    size_t mantissaDigits = 0;
    while (i < unsignedPart.size() && IsDigit(unsignedPart[i])) ++i, ++mantissaDigits;
    if (i < unsignedPart.size() && unsignedPart[i] == '.') {
        ++i;
        while (i < unsignedPart.size() && IsDigit(unsignedPart[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return false;
    if (i < unsignedPart.size() && (unsignedPart[i] == 'e' || unsignedPart[i] == 'E')) {
        ++i;
        if (i < unsignedPart.size() && (unsignedPart[i] == '+' || unsignedPart[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < unsignedPart.size() && IsDigit(unsignedPart[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    if (i != unsignedPart.size()) return false;

    float value = 0.0f;
    if (!ReadClassic(std::string(body), value)) {
        // The grammar held, so the stream refused only because the value is out of range.
        value = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    out = value;
    return true;
}

}  // namespace Util
