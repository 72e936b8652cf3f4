/*
 * Wraps indices into a list's range and reads integers from text. Both wrapping functions build on
 * a remainder that takes the sign of id and then shift a negative one up by length, so the [0,
 * length) result holds for a positive length. The list reader cuts its input at commas and leaves
 * the judgement of each piece to TryParseInt.
 */
#include "framework/UtilIndex.h"

#include <cmath>
#include <limits>

namespace Util {

int GetLoopID(int id, int length) {
    if (length == 0) return id;
    // Any remainder by -1 is 0, but computing it for the smallest int would overflow.
    if (length == -1) return 0;
    int r = id % length;
    // -1 % 5 is -1 in C++, and adding 5 gives 4.
    if (r < 0) r += length;
    return r;
}

namespace {
// Casting a double outside int's range is undefined, so the value stops at the nearest limit.
int ToIntSaturated(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

int GetLoopID(float id, int length) {
    if (!std::isfinite(id)) return 0;
    // Must come before fmod, which gives NaN for a divisor of 0.
    if (length == 0) return ToIntSaturated(std::trunc(id));
    float m = std::fmod(id, static_cast<float>(length));
    // Both branches round toward zero: with length 5, 7.9 leaves 2.9 and gives 2, while -1.5
    // rounds to -1 and gives 4.
    int r = ToIntSaturated(id > 0 ? std::floor(m) : std::ceil(m));
    if (r < 0) r += length;
    return r;
}

float Ratio(float numer, float denom, float dflt) { return denom == 0 ? dflt : numer / denom; }

// Writes out only on success, so after false the caller's value is unchanged.
bool TryParseInt(std::string_view text, int& out) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches blank text as well as a lone sign.
    if (text.empty()) return false;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // The bound is the magnitude of the smallest int, one above the largest. Stopping here
        // keeps long inputs from overflowing value; 2147483648 without a minus is turned down by
        // the range test below.
        if (value > 2147483648LL) return false;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return false;
    out = static_cast<int>(value);
    return true;
}

std::vector<int> TryParseIntListStr(std::string_view str) {
    std::vector<int> result;
    size_t start = 0;
    while (true) {
        size_t end = str.find(',', start);
        // After a trailing comma start equals the text's length, which substr accepts; the empty
        // piece fails to parse and is skipped. "1,,x,3" gives 1 and 3.
        std::string_view piece =
            str.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int v = 0;
        if (TryParseInt(piece, v)) result.push_back(v);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return result;
}

std::string GetRank(int rank) {
    switch (rank) {
        case 1:
            return "1st";
        case 2:
            return "2nd";
        case 3:
            return "3rd";
        default:
            return std::to_string(rank) + "th";
    }
}

}  // namespace Util
