#pragma once
// A decimal number of any length, one digit per element, least significant first, with the
// game's short display form: three significant digits and a unit name ("1.23k", "45.6aa").
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/BlockPool.h"

namespace Util {

struct ListInfinityNumber {
    // Element 0 is the ones digit. After every operation all elements are 0..9 and the top one
    // is not zero (the number 0 is the list 0); a negative number keeps its sign in the top
    // element, which is then -1..-9.
    std::vector<int32_t> Value{0};

    static inline const std::vector<std::string> manualUnitList{"k", "m", "g", "t"};

    // The longest list AddDigits will build; more would only exhaust memory.
    static constexpr int32_t MaxLength = 1 << 20;

    ListInfinityNumber() = default;
    explicit ListInfinityNumber(float value, int32_t digits = 0);
    ListInfinityNumber(const ListInfinityNumber& value);
    ListInfinityNumber(ListInfinityNumber&&) = default;
    ListInfinityNumber& operator=(const ListInfinityNumber&) = default;
    ListInfinityNumber& operator=(ListInfinityNumber&&) = default;
    // One digit per character, the last character being the ones digit; any other character
    // counts as 0, except a leading '-', which makes the number negative (the form ToStringRaw
    // writes for negative numbers).
    explicit ListInfinityNumber(std::string_view value);

    // Adds a float digit by digit in float arithmetic, so large values carry the float's
    // rounding. NaN adds nothing; an infinity adds the largest float.
    void Add(float value);
    void Add(const ListInfinityNumber& addValue);
    // Subtracts; the argument is left as it was.
    void Use(const ListInfinityNumber& useValue);
    // Multiplies by mulValue truncated to a 32-bit integer (saturated; NaN counts as 0).
    void Mul(float mulValue);
    // Multiplies by 10^digits; a negative count drops that many low digits.
    void AddDigits(int32_t digits);

    // Whether this number is not negative and at least checkValue.
    bool CanPay(const ListInfinityNumber& checkValue) const;
    bool CanPay(float value) const;

    // The three leading digits, with a point at the thousands boundary: 1234 gives "1.23",
    // 123456 gives "123". A negative number gives "-" and the digits of its magnitude.
    std::string GetSignificant() const;
    // Unit name for a count of integer digits: "" up to 3, then k, m, g, t, then z, aa, ab, ...
    static std::string GetUnit(int32_t digits);
    std::string ToString() const;
    std::pair<float, std::string> GetValueAndUnit() const;
    static std::pair<float, std::string> GetValueAndUnit(float value);
    static std::string ToSignificant(float value);
    // All digits, most significant first ("-" in front of a negative number's magnitude).
    std::string ToStringRaw() const;
    std::pair<bool, float> TryParse() const;

    // About e^power: e^(power mod 60) followed by 26 zero digits per whole 60 of power.
    static ListInfinityNumber Exp(float power);
    // Logs every digit count 0..99 with its unit name.
    static void Test();

  private:
    // Working lists of an operation; pooled, as every change of the coin display runs several.
    using WideDigits = std::vector<int64_t, platform::PoolAllocator<int64_t>>;
    using Digits = std::vector<int32_t, platform::PoolAllocator<int32_t>>;
    bool IsNegative() const;
    // Digits of |this| (normalised, not negative).
    Digits Magnitude() const;
    static void Normalize(WideDigits& digits);
    void Store(WideDigits& digits);
    WideDigits Wide() const;
};

}  // namespace Util
