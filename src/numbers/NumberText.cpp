#include "numbers/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Scientific text of |value| with the given significant digits, as printf's %e writes it: the
// digit string (trailing zeros dropped) and the decimal exponent of the first digit.
// to_chars/from_chars instead of streams: the same correctly rounded texts without a heap
// allocation, and the coin texts are formatted on every change of the balance.
struct Digits {
    char text[16];
    int count = 0;
    int exponent = 0;
};

// libc++ (the web build's standard library) has no floating-point to_chars / from_chars yet;
// printf's %e and strtof give the same correctly rounded texts there.
#if defined(_LIBCPP_VERSION)
char* ScientificChars(char* first, char* last, float value, int decimals) {
    const int n =
        std::snprintf(first, static_cast<size_t>(last - first), "%.*e", decimals, static_cast<double>(value));
    return n < 0 ? first : first + std::min<std::ptrdiff_t>(n, last - first - 1);
}
bool ReadFloat(const char* first, const char* last, float& out) {
    char text[48];
    const size_t n = static_cast<size_t>(last - first);
    if (n >= sizeof text) return false;
    std::memcpy(text, first, n);
    text[n] = '\0';
    char* end = nullptr;
    errno = 0;
    out = std::strtof(text, &end);
    return end == text + n && errno != ERANGE;
}
#else
char* ScientificChars(char* first, char* last, float value, int decimals) {
    return std::to_chars(first, last, value, std::chars_format::scientific, decimals).ptr;
}
bool ReadFloat(const char* first, const char* last, float& out) {
    return std::from_chars(first, last, out).ec == std::errc();
}
#endif

void Scientific(float value, int precision, Digits& out) {
    char buf[32];
    const char* end = ScientificChars(buf, buf + sizeof buf, std::fabs(value), precision - 1);
    out.count = 0;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p) {
        if (IsDigit(*p)) out.text[out.count++] = *p;
    }
    out.exponent = 0;
    if (p < end) {
        ++p;
        if (p < end && *p == '+') ++p;
        std::from_chars(p, end, out.exponent);
    }
    while (out.count > 1 && out.text[out.count - 1] == '0') --out.count;
}

// Whether d.ddd…e±x reads back to exactly |value|.
bool ReadsBack(const Digits& d, float value) {
    char probe[40];
    char* p = probe;
    *p++ = d.text[0];
    *p++ = '.';
    if (d.count > 1) {
        for (int i = 1; i < d.count; ++i) *p++ = d.text[i];
    } else {
        *p++ = '0';
    }
    *p++ = 'e';
    p = std::to_chars(p, probe + sizeof probe, d.exponent).ptr;
    float back = 0.0f;
    // Out of range is a refusal, as the stream's was; the exponent never reaches underflow.
    return ReadFloat(probe, p, back) && back == std::fabs(value);
}

}  // namespace

std::string NumberText::General(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";

    // The fewest significant digits that read back exactly; 9 always do for a float.
    Digits d;
    for (int precision = 1; precision <= 9; ++precision) {
        Scientific(value, precision, d);
        if (ReadsBack(d, value)) break;
    }

    // At most a sign, 9 digits, 20 zeros of padding, a point and an exponent.
    char buf[48];
    char* p = buf;
    if (value < 0) *p++ = '-';
    const int count = d.count;
    const int exponent = d.exponent;
    if (exponent >= 15 || exponent < -5) {
        *p++ = d.text[0];
        if (count > 1) {
            *p++ = '.';
            for (int i = 1; i < count; ++i) *p++ = d.text[i];
        }
        *p++ = 'E';
        *p++ = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) *p++ = '0';
        p = std::to_chars(p, buf + sizeof buf, magnitude).ptr;
    } else if (exponent >= 0) {
        const int intDigits = exponent + 1;
        if (count <= intDigits) {
            for (int i = 0; i < count; ++i) *p++ = d.text[i];
            for (int i = count; i < intDigits; ++i) *p++ = '0';
        } else {
            for (int i = 0; i < intDigits; ++i) *p++ = d.text[i];
            *p++ = '.';
            for (int i = intDigits; i < count; ++i) *p++ = d.text[i];
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = 0; i < -exponent - 1; ++i) *p++ = '0';
        for (int i = 0; i < count; ++i) *p++ = d.text[i];
    }
    return std::string(buf, p);
}

std::string NumberText::Fixed(float value, int decimals) {
    // printf's %f text (as the classic stream wrote it) without a stream: the coin counter
    // writes one every frame while it rolls.
    const int precision = decimals < 0 ? 0 : decimals;
    char buf[96];
#if defined(_LIBCPP_VERSION)
    const int n = std::snprintf(buf, sizeof buf, "%.*f", precision, static_cast<double>(value));
    if (n >= 0 && static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
#else
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    if (r.ec == std::errc()) return std::string(buf, r.ptr);
#endif
    std::ostringstream out;  // more digits than the buffer holds
    out.imbue(std::locale::classic());
    out.precision(precision);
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
    const bool hasExponent = i < unsignedPart.size() && (unsignedPart[i] == 'e' || unsignedPart[i] == 'E');
    if (hasExponent) {
        ++i;
        if (i < unsignedPart.size() && (unsignedPart[i] == '+' || unsignedPart[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < unsignedPart.size() && IsDigit(unsignedPart[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    if (i != unsignedPart.size()) return false;

    float value = 0.0f;
#if !defined(_LIBCPP_VERSION)
    // Plain decimals of up to 30 characters (the coin display's three digits among them) stay
    // far inside the float's range, where from_chars and the stream give the same correctly
    // rounded float; from_chars needs no stream and no heap.
    if (!hasExponent && unsignedPart.size() <= 30) {
        const char* last = unsignedPart.data() + unsignedPart.size();
        auto [ptr, ec] = std::from_chars(unsignedPart.data(), last, value);
        if (ec == std::errc() && ptr == last) {
            out = negative ? -value : value;
            return true;
        }
        value = 0.0f;
    }
#endif
    if (!ReadClassic(std::string(body), value)) {
        // The grammar held, so the stream refused only because the value is out of range.
        value = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    out = value;
    return true;
}

}  // namespace Util
