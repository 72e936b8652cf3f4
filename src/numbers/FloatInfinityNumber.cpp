#include "numbers/FloatInfinityNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numbers/ListInfinityNumber.h"
#include "numbers/NumberText.h"

namespace Util {

namespace {

float ScaleByDigits(float value, int32_t digits) {
    // 0 times an overflowing power would be NaN; zero stays zero however far it is moved.
    if (value == 0.0f || digits == 0) return value;
    return static_cast<float>(static_cast<double>(value) * std::pow(10.0, digits));
}

}  // namespace

FloatInfinityNumber::FloatInfinityNumber(float value, int32_t digits) : Value(ScaleByDigits(value, digits)) {}

FloatInfinityNumber::FloatInfinityNumber(std::string_view value) {
    float parsed = 0.0f;
    if (NumberText::TryParse(value, parsed)) Value = parsed;
}

void FloatInfinityNumber::Add(float value) { Value += value; }
void FloatInfinityNumber::Add(const FloatInfinityNumber& addValue) { Value += addValue.Value; }
void FloatInfinityNumber::Use(float value) { Value -= value; }
void FloatInfinityNumber::Use(const FloatInfinityNumber& useValue) { Value -= useValue.Value; }
void FloatInfinityNumber::Mul(float mulValue) { Value *= mulValue; }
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
    const int32_t digits = static_cast<int32_t>(std::floor(std::log10(static_cast<double>(value)))) + 1;
    return GetSignificant() + GetUnit(digits);
}

std::string FloatInfinityNumber::ToSignificant(float value) { return FloatInfinityNumber(value).ToString(); }

std::string FloatInfinityNumber::GetSignificant() const {
    return ListInfinityNumber(DisplayValue()).GetSignificant();
}

std::pair<float, std::string> FloatInfinityNumber::GetValueAndUnit() const {
    return ListInfinityNumber(DisplayValue()).GetValueAndUnit();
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

FloatInfinityNumber FloatInfinityNumber::Exp(float power) { return FloatInfinityNumber(std::exp(power)); }

void FloatInfinityNumber::Test() { ListInfinityNumber::Test(); }

}  // namespace Util
