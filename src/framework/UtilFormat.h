#pragma once
// Zero-filled numbers, clock texts and dictionary dumps for labels and log lines.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/TypeName.h"

namespace Util {

// The last `digits` characters of the text after prefixing `digits` zeros (digits below 2 count
// as 1): "123" with 2 gives "23".
std::string zerofillText(std::string_view text, int digits);
// The whole number with at least `digits` digits, zero-padded after the sign.
std::string zerofillText(int64_t number, int digits);
inline std::string zerofillText(int number, int digits) {
    return zerofillText(static_cast<int64_t>(number), digits);
}

// Replaces "hh", "mm" and "ss" in format by the hours, minutes and seconds of time (seconds).
std::string GetFormattedTime(std::string_view format, float time);
// "hh:mm:ss"; hours are not wrapped at 24.
std::string GetFormattedTimeHMS(float time);
// "mm:ss"; minutes are not wrapped at 60.
std::string GetFormattedTimeMS(float time);

// "<key> : <value>\n" for each entry in the dictionary's order; enumeration keys by name.
template <typename Dic>
std::string GetString(const Dic& dic) {
    std::ostringstream out;
    for (const auto& [key, value] : dic) {
        using K = std::decay_t<decltype(key)>;
        if constexpr (std::is_enum_v<K>)
            out << EnumValueName(key);
        else
            out << key;
        out << " : ";
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_enum_v<V>)
            out << EnumValueName(value);
        else
            out << value;
        out << "\n";
    }
    return out.str();
}

}  // namespace Util
