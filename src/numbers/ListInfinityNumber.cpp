/*
 * Does arithmetic on decimal numbers held as digit lists and turns them into short display text.
 * The arithmetic takes a 64-bit working copy from Wide, changes its elements without minding
 * carries, and hands it to Store, which normalises it and writes it back. Comparison and text work
 * on Magnitude and ask IsNegative for the sign, because a stored negative number has positive
 * lower digits under a negative top one.
 */
#include "numbers/ListInfinityNumber.h"

#include <cmath>
#include <limits>

#include "numbers/NumberText.h"
#include "platform/Log.h"

namespace Util {

namespace {

constexpr const char* kAlphabets = "abcdefghijklmnopqrstuvwxyz";

// Rounds down, where plain division rounds toward zero, so the remainder is always 0..9: -3 gives
// -1 and leaves 7.
int64_t FloorDiv10(int64_t value) { return value >= 0 ? value / 10 : -((-value + 9) / 10); }

// The leading three digits of a normalised, non-negative list.
template <typename List>
std::string SignificantOf(const List& digits) {
    std::string text;
    const int64_t top = static_cast<int64_t>(digits.size()) - 1;
    for (int64_t i = top; i >= 0 && i > top - 3; --i) {
        text += std::to_string(digits[static_cast<size_t>(i)]);
        // Index 3, 6, 9... closes a group of three, unless it is the last digit shown: 12345 gives
        // "12.3".
        if (i != top - 2 && i > 2 && i % 3 == 0) text += ".";
    }
    return text;
}

}  // namespace

ListInfinityNumber::ListInfinityNumber(float value, int32_t digits) {
    // The fraction is lost before the shift: 1.5 with 3 digits gives 1000.
    Add(value);
    if (digits != 0) AddDigits(digits);
}

// Adding into the initial 0 normalises the copy; assignment takes the list as it stands.
ListInfinityNumber::ListInfinityNumber(const ListInfinityNumber& value) { Add(value); }

ListInfinityNumber::ListInfinityNumber(std::string_view value) {
    const bool negative = value.size() > 1 && value[0] == '-';
    if (negative) value.remove_prefix(1);
    WideDigits digits;
    digits.reserve(value.size());
    for (size_t i = value.size(); i-- > 0;) {
        const char c = value[i];
        digits.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
    }
    if (negative) {
        // Store settles the signs: "-12" becomes -2, -1 and then 8, -2, which is 8 - 20.
        for (auto& d : digits) d = -d;
    }
    Store(digits);
}

ListInfinityNumber::WideDigits ListInfinityNumber::Wide() const { return {Value.begin(), Value.end()}; }

void ListInfinityNumber::Normalize(WideDigits& d) {
    if (d.empty()) d.push_back(0);
    // Carries run to the very top, so a large element never stays behind as a "digit".
    for (size_t i = 0; i < d.size(); ++i) {
        const int64_t e = d[i];
        const bool top = i + 1 == d.size();
        if (e >= 0 && e <= 9) continue;
        // The top element keeps a negative number's sign; borrowing past it would never end.
        if (top && e < 0 && e >= -9) continue;
        const int64_t carry = FloorDiv10(e);
        // The new top is visited by the next pass, since the loop reads the size afresh.
        if (top) d.push_back(0);
        d[i] = e - carry * 10;
        d[i + 1] += carry;
    }
    while (d.size() > 1 && d.back() == 0) d.pop_back();
    // ..., 9, -1 is the same number as ..., -1: keep negative numbers as short as they can be.
    while (d.size() > 1 && d.back() == -1 && d[d.size() - 2] >= 1) {
        // 9, -1 becomes -1. A 0 below the -1 must stay, as 0 - 10 would not fit in one digit: 0,
        // -1 is -10.
        d.pop_back();
        d.back() -= 10;
    }
}

void ListInfinityNumber::Store(WideDigits& digits) {
    Normalize(digits);
    // Narrowing to 32 bits is lossless only after Normalize has brought the elements down to
    // single digits.
    Value.assign(digits.begin(), digits.end());
}

bool ListInfinityNumber::IsNegative() const {
    // Value is public and may hold unsettled digits, so the sign is read from a normalised copy.
    WideDigits d = Wide();
    Normalize(d);
    return d.back() < 0;
}

ListInfinityNumber::Digits ListInfinityNumber::Magnitude() const {
    WideDigits d = Wide();
    Normalize(d);
    if (d.back() < 0) {
        // Flipping every element leaves negative lower digits, hence the second pass: 8, -2 turns
        // into -8, 2 and then 2, 1, which is 12.
        for (auto& e : d) e = -e;
        Normalize(d);
    }
    return {d.begin(), d.end()};
}

void ListInfinityNumber::Add(float value) {
    if (std::isnan(value)) return;
    if (std::isinf(value))
        value = value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    WideDigits d = Wide();
    if (value != 0.0f) {
        const int n = static_cast<int>(std::ceil(std::log10(std::fabs(static_cast<double>(value)))));
        // The bound is inclusive for exact powers of ten: 1000 has n = 3 but four digits. A spare
        // pass, as for 1234 with n = 4, only adds a 0 that Normalize trims.
        for (int i = 0; i <= n; ++i) {
            if (d.size() < static_cast<size_t>(i) + 1) d.resize(static_cast<size_t>(i) + 1, 0);
            const float rest = std::fmod(value, 10.0f);
            // Digits carry the value's sign and are cut toward zero, so -1.7 adds -1.
            d[static_cast<size_t>(i)] += static_cast<int64_t>(value > 0 ? std::floor(rest) : std::ceil(rest));
            value /= 10.0f;
        }
    }
    Store(d);
}

void ListInfinityNumber::Add(const ListInfinityNumber& addValue) {
    WideDigits d = Wide();
    const std::vector<int32_t>& other = addValue.Value;
    if (d.size() < other.size()) d.resize(other.size(), 0);
    // The sums go into a copy, so a number can be added to itself.
    for (size_t i = 0; i < other.size(); ++i) d[i] += other[i];
    Store(d);
}

void ListInfinityNumber::Use(const ListInfinityNumber& useValue) {
    WideDigits d = Wide();
    const std::vector<int32_t>& other = useValue.Value;
    if (d.size() < other.size()) d.resize(other.size(), 0);
    // Borrows wait for Store: 100 - 1 gives -1, 0, 1, which settles to 9, 9, 0 and is trimmed to
    // 99.
    for (size_t i = 0; i < other.size(); ++i) d[i] -= other[i];
    Store(d);
}

void ListInfinityNumber::Mul(float mulValue) {
    int64_t factor = 0;
    // Casting a NaN or an out-of-range float to an integer is undefined, so those cases are
    // settled before the cast. As a float, 2147483647 is 2^31, so whatever lies below it fits.
    if (std::isnan(mulValue)) {
        factor = 0;
    } else if (mulValue >= 2147483647.0f) {
        factor = std::numeric_limits<int32_t>::max();
    } else if (mulValue <= -2147483648.0f) {
        factor = std::numeric_limits<int32_t>::min();
    } else {
        factor = static_cast<int32_t>(mulValue);
    }
    // Normalise first so every element is a digit and the products stay far inside 64 bits.
    WideDigits d = Wide();
    Normalize(d);
    for (auto& e : d) e *= factor;
    Store(d);
}

void ListInfinityNumber::AddDigits(int32_t digits) {
    if (digits == 0) return;
    if (digits > 0) {
        WideDigits d = Wide();
        Normalize(d);
        if (d.size() == 1 && d[0] == 0) return;
        // Summed in 64 bits so that a huge digit count cannot overflow past the limit test.
        if (static_cast<int64_t>(d.size()) + digits > MaxLength) {
            platform::Debug::LogError("ListInfinityNumber.AddDigits: " + std::to_string(digits) +
                                      " digits would pass the longest number; left unchanged");
            Value.assign(d.begin(), d.end());
            return;
        }
        d.insert(d.begin(), static_cast<size_t>(digits), 0);
        Store(d);
        return;
    }
    // Dividing drops low digits of the magnitude, so the result is truncated toward zero.
    const bool negative = IsNegative();
    // Low digits must be dropped from the magnitude: -1234 is stored as 6, 6, 7, -2, and cutting
    // two there would leave -13 instead of -12.
    Digits mag = Magnitude();
    const int64_t drop = -static_cast<int64_t>(digits);
    WideDigits d;
    // Dropping the whole length or more leaves d empty, which Store turns into 0.
    if (drop < static_cast<int64_t>(mag.size())) d.assign(mag.begin() + drop, mag.end());
    if (negative) {
        for (auto& e : d) e = -e;
    }
    Store(d);
}

bool ListInfinityNumber::CanPay(const ListInfinityNumber& checkValue) const {
    // A negative balance cannot pay even a negative price. Once both signs are known, the longer
    // magnitude is larger, as neither has leading zeros.
    if (IsNegative()) return false;
    if (checkValue.IsNegative()) return true;
    const Digits mine = Magnitude();
    const Digits other = checkValue.Magnitude();
    if (mine.size() != other.size()) return other.size() < mine.size();
    for (size_t i = mine.size(); i-- > 0;) {
        if (mine[i] != other[i]) return mine[i] > other[i];
    }
    return true;
}

// The price loses its fraction, so 5 covers 5.9.
bool ListInfinityNumber::CanPay(float value) const { return CanPay(ListInfinityNumber(value)); }

std::string ListInfinityNumber::GetSignificant() const {
    std::string text = SignificantOf(Magnitude());
    if (IsNegative()) text.insert(0, 1, '-');
    return text;
}

std::string ListInfinityNumber::GetUnit(int32_t digits) {
    const int64_t d = digits;
    if (d - 1 <= 2) return "";
    // Units change every three digits: 4 to 6 give index 0, "k", and 16 is the first count past
    // the manual list.
    const int64_t u = (d - 4) / 3;
    if (u < static_cast<int64_t>(manualUnitList.size())) return manualUnitList[static_cast<size_t>(u)];
    // Bijective base 26: 1 is "a", 26 is "z", 27 is "aa"; the first letter unit is "z".
    int64_t a = u - static_cast<int64_t>(manualUnitList.size()) + 26;
    std::string name;
    while (a > 0) {
        // Letters have no zero, hence the a - 1: 27 writes "a", leaves 1, and writes "a" again.
        name.insert(name.begin(), kAlphabets[(a - 1) % 26]);
        a = (a - 1) / 26;
    }
    return name;
}

std::string ListInfinityNumber::ToString() const {
    // The unit counts digits of the magnitude, so a minus sign does not shift it.
    return GetSignificant() + GetUnit(static_cast<int32_t>(Magnitude().size()));
}

std::pair<float, std::string> ListInfinityNumber::GetValueAndUnit() const {
    float value = 0.0f;
    // Parsing the display text cuts rather than rounds: 1239 gives 1.23.
    if (!NumberText::TryParse(GetSignificant(), value)) value = 0.0f;
    return {value, GetUnit(static_cast<int32_t>(Magnitude().size()))};
}

std::pair<float, std::string> ListInfinityNumber::GetValueAndUnit(float value) {
    return ListInfinityNumber(value).GetValueAndUnit();
}

std::string ListInfinityNumber::ToSignificant(float value) { return ListInfinityNumber(value).ToString(); }

std::string ListInfinityNumber::ToStringRaw() const {
    const Digits mag = Magnitude();
    std::string text = IsNegative() ? "-" : "";
    text.reserve(mag.size() + 1);
    for (size_t i = mag.size(); i-- > 0;) text += static_cast<char>('0' + mag[i]);
    return text;
}

std::pair<bool, float> ListInfinityNumber::TryParse() const {
    float value = 0.0f;
    // A number past the float's range still parses, as an infinity with true.
    const bool ok = NumberText::TryParse(ToStringRaw(), value);
    return {ok, ok ? value : 0.0f};
}

ListInfinityNumber ListInfinityNumber::Exp(float power) {
    if (!std::isfinite(power)) {
        // Negative infinity gives 0 without a log, being the limit of e^power; NaN and positive
        // infinity are logged.
        if (!(power < 0)) platform::Debug::LogError("ListInfinityNumber.Exp: power is not a finite number");
        return ListInfinityNumber();
    }
    // e^60 is about 1.14e26, hence 26 digits per block. Floor keeps rest in 0..60 for negative
    // powers too: 125 gives 2 blocks and rest 5, so 148 followed by 52 zeros.
    const double blocks = std::floor(static_cast<double>(power) / 60.0);
    const double rest = static_cast<double>(power) - blocks * 60.0;
    double digits = blocks * 26.0;
    // Clamped while still a double, because an out-of-range cast to int32_t is undefined.
    if (digits > std::numeric_limits<int32_t>::max()) digits = std::numeric_limits<int32_t>::max();
    if (digits < std::numeric_limits<int32_t>::min()) digits = std::numeric_limits<int32_t>::min();
    return ListInfinityNumber(static_cast<float>(std::exp(rest)), static_cast<int32_t>(digits));
}

void ListInfinityNumber::Test() {
    for (int32_t digits = 0; digits < 100; ++digits) {
        platform::Debug::Log("<color=magenta>" + std::to_string(digits) + " : " + GetUnit(digits) +
                             "</color>");
    }
}

}  // namespace Util
