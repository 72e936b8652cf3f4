#pragma once
// The currency value: one float with arithmetic, an affordability test, the raw text kept in
// save data and the display forms ("12.3k", the coin counter's "45.0").
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Util {

struct FloatInfinityNumber {
    float Value = 0.0f;

    static inline const std::vector<std::string> manualUnitList{"k", "m", "g", "t"};

    FloatInfinityNumber() = default;
    explicit FloatInfinityNumber(float value, int32_t digits = 0);
    FloatInfinityNumber(const FloatInfinityNumber& value) = default;
    FloatInfinityNumber& operator=(const FloatInfinityNumber&) = default;
    // Save text; anything that is not a number (empty, "NaN", "12abc") gives 0.
    explicit FloatInfinityNumber(std::string_view value);

    void Add(float value);
    void Add(const FloatInfinityNumber& addValue);
    // Never refuses: callers test CanPay first, so the value may go negative.
    void Use(float value);
    void Use(const FloatInfinityNumber& useValue);
    void Mul(float mulValue);
    void AddDigits(int32_t digits);
    // A float needs no normalisation; kept so both number types offer the same calls.
    void CheckDigits(int32_t index) {}
    void CheckMoveUp() {}
    void CheckZeroFill() {}

    bool CanPay(float value) const;
    bool CanPay(const FloatInfinityNumber& checkValue) const;

    // The form kept in save data; reads back exactly through the text constructor.
    std::string ToStringRaw() const;
    std::pair<bool, float> TryParse() const;
    // Below 1000 the value cut to two decimals ("999.99", "12.5", "3"); from 1000 three
    // significant digits and the unit ("1.00k", "12.3k", "2.50m").
    std::string ToString() const;
    static std::string ToSignificant(float value);
    std::string GetSignificant() const;
    // (three significant digits as a float, unit): 1234 gives (1.23, "k"), 45.7 gives (45, "").
    std::pair<float, std::string> GetValueAndUnit() const;
    static std::pair<float, std::string> GetValueAndUnit(float value);
    static std::string GetUnit(int32_t digits);

    // The coin counter's text: value with two decimals, cut to 3 characters from 100 up and to 4
    // below, then the unit ("12.3k", "123k", "45.0", "5.00"). The counter animates value.
    static std::string ToCounterText(float value, std::string_view unit);
    std::string ToCounterText() const;

    static FloatInfinityNumber Exp(float power);
    // Logs every digit count 0..99 with its unit name.
    static void Test();

  private:
    // A NaN shows as 0 and an infinity as the largest float, so every display form is defined.
    float DisplayValue() const;
};

}  // namespace Util
