#pragma once
// Readable names of types and enumeration values for log lines.
//
// An enumeration names its values through a ToString(E) found next to it, as the game's
// enumerations do; its type may name itself through EnumTypeName(E). Without them the type name is
// taken from the compiler (namespaces stripped) and values print as numbers.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace Util {

namespace type_name_detail {
template <typename T>
constexpr std::string_view Pretty() {
    return __PRETTY_FUNCTION__;
}
// "... [with T = ns::Name; ...]" (gcc) or "... [T = ns::Name]" (clang).
template <typename T>
std::string_view Short() {
    std::string_view s = Pretty<T>();
    size_t at = s.find("T = ");
    if (at == std::string_view::npos) return s;
    s.remove_prefix(at + 4);
    size_t end = s.find_first_of(";]");
    if (end != std::string_view::npos) s = s.substr(0, end);
    // Strip namespaces and enclosing classes, but not inside template arguments.
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < s.size() && s[i + 1] == ':') cut = i + 2;
    }
    return s.substr(cut);
}
}  // namespace type_name_detail

// The unqualified name of T, e.g. "GameState" or "CommonDialog".
template <typename T>
std::string TypeName() {
    if constexpr (std::is_enum_v<T> && requires(T v) {
                      { EnumTypeName(v) } -> std::convertible_to<std::string_view>;
                  }) {
        return std::string(std::string_view(EnumTypeName(T{})));
    } else {
        return std::string(type_name_detail::Short<T>());
    }
}

// The name of an enumeration value, e.g. "Play"; its number when the enumeration has no ToString.
template <typename T>
requires std::is_enum_v<T> std::string EnumValueName(T v) {
    if constexpr (requires {
                      { ToString(v) } -> std::convertible_to<std::string_view>;
                  }) {
        return std::string(std::string_view(ToString(v)));
    } else {
        return std::to_string(static_cast<long long>(v));
    }
}

}  // namespace Util
