#include "numbers/FloatInfinityNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numbers/ListInfinityNumber.h"
#include "numbers/NumberText.h"
#include "platform/Log.h"

namespace Util {

namespace {

// The digits of a display value in a kept number, the same as ListInfinityNumber(value): the
// coin display asks on every change of the balance, and a fresh number is a fresh list.
const ListInfinityNumber& DigitsOf(float value) {
    static thread_local ListInfinityNumber digits;
    digits.Value.assign(1, 0);
    digits.Add(value);
    return digits;
}

// Infinity and NaN never enter a currency value: a non-finite operand is refused (the value
// stays as it was), and a result past the float's range stops at the largest float. Worked in
// double and rounded once, which gives the same float as float arithmetic would.
bool Refused(float operand, const char* what) {
    if (std::isfinite(operand)) return false;
    platform::Debug::LogWarning(std::string("FloatInfinityNumber: ") + what +
                                " of a non-finite amount refused");
    return true;
}

float Saturate(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(v)) return 0.0f;
    if (v > kMax) return std::numeric_limits<float>::max();
    if (v < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(v);
}

float ScaleByDigits(float value, int32_t digits) {
    // Zero stays zero however far it is moved (0 times an overflowing power would be NaN).
    if (value == 0.0f || digits == 0) return value;
    return Saturate(static_cast<double>(value) * std::pow(10.0, digits));
}

}  // namespace

FloatInfinityNumber::FloatInfinityNumber(float value, int32_t digits)
    : Value(Refused(value, "a number") ? 0.0f : ScaleByDigits(value, digits)) {}

FloatInfinityNumber::FloatInfinityNumber(std::string_view value) {
    float parsed = 0.0f;
    if (NumberText::TryParse(value, parsed) && std::isfinite(parsed)) Value = parsed;
}

void FloatInfinityNumber::Add(float value) {
    if (!Refused(value, "Add")) Value = Saturate(static_cast<double>(Value) + value);
}
void FloatInfinityNumber::Add(const FloatInfinityNumber& addValue) { Add(addValue.Value); }
void FloatInfinityNumber::Use(float value) {
    if (!Refused(value, "Use")) Value = Saturate(static_cast<double>(Value) - value);
}
void FloatInfinityNumber::Use(const FloatInfinityNumber& useValue) { Use(useValue.Value); }
void FloatInfinityNumber::Mul(float mulValue) {
    if (!Refused(mulValue, "Mul")) Value = Saturate(static_cast<double>(Value) * mulValue);
}
void FloatInfinityNumber::AddDigits(int32_t digits) { Value = ScaleByDigits(Value, digits); }

bool FloatInfinityNumber::CanPay(float value) const { return value <= Value; }
bool FloatInfinityNumber::CanPay(const FloatInfinityNumber& checkValue) const {
    return checkValue.Value <= Value;
}

std::string FloatInfinityNumber::ToStringRaw() const { return NumberText::General(Value); }

std::pair<bool, float> FloatInfinityNumber::TryParse() const {
    float value = 0.0f;
    const bool ok = NumberText::TryParse(ToStringRaw(), value);
    return {ok, ok ? value : 0.0f};
}

float FloatInfinityNumber::DisplayValue() const {
    if (std::isnan(Value)) return 0.0f;
    if (std::isinf(Value))
        return Value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    return Value;
}

std::string FloatInfinityNumber::ToString() const {
    const float value = DisplayValue();
    if (value < 1000.0f) {
        const float cut = std::floor(value * 100.0f) / 100.0f;
        return NumberText::General(cut == 0.0f ? 0.0f : cut);
    }
    // The unit comes from the same digits as the text: the float's digits can round up to the
    // next power of ten (1e12f is 999999995904 but reads as 1000000000000), and a unit counted
    // from log10 of the value would then be a thousand times off.
    return DigitsOf(value).ToString();
}

std::string FloatInfinityNumber::ToSignificant(float value) { return FloatInfinityNumber(value).ToString(); }

std::string FloatInfinityNumber::GetSignificant() const { return DigitsOf(DisplayValue()).GetSignificant(); }

std::pair<float, std::string> FloatInfinityNumber::GetValueAndUnit() const {
    return DigitsOf(DisplayValue()).GetValueAndUnit();
}

std::pair<float, std::string> FloatInfinityNumber::GetValueAndUnit(float value) {
    return FloatInfinityNumber(value).GetValueAndUnit();
}

std::string FloatInfinityNumber::GetUnit(int32_t digits) { return ListInfinityNumber::GetUnit(digits); }

std::string FloatInfinityNumber::ToCounterText(float value, std::string_view unit) {
    if (std::isnan(value)) value = 0.0f;
    std::string text = NumberText::Fixed(value, 2);
    text.resize(std::min<size_t>(text.size(), value >= 100.0f ? 3 : 4));
    // 99.996 rounds to "100.00"; its first four characters would end in a bare point.
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + std::string(unit);
}

std::string FloatInfinityNumber::ToCounterText() const {
    const auto [value, unit] = GetValueAndUnit();
    return ToCounterText(value, unit);
}

FloatInfinityNumber FloatInfinityNumber::Exp(float power) {
    return FloatInfinityNumber(Saturate(std::exp(power)));
}

void FloatInfinityNumber::Test() { ListInfinityNumber::Test(); }

}  // namespace Util
