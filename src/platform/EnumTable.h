#pragma once
// An enumeration's names, written once as a table next to the enumeration, and the lookups both
// ways. Saves, recordings, dumps and analytics carry these names, so the table is the one place a
// name is spelled; an enumeration's ToString and parser are one-liners over it:
//
//   inline constexpr auto GameStateNames = platform::EnumNames<GameState>({
//       {GameState::Start, "Start"},
//       {GameState::Title, "Title"},
//   });
//   const char* ToString(GameState s) { return platform::NameOf(GameStateNames, s); }
//
// A table may leave values out: they have no name and no text reads as them. The same value or
// the same name twice in one table does not compile.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

template <typename E>
struct EnumName {
    E value;
    const char* name;
};

template <typename E, std::size_t N>
using EnumTable = std::array<EnumName<E>, N>;

namespace enum_table_detail {
// Not constexpr on purpose: reaching it while a table is built stops the build.
inline void DuplicateOrEmptyEntryInEnumTable() {}
}  // namespace enum_table_detail

template <typename E, std::size_t N>
consteval EnumTable<E, N> EnumNames(const EnumName<E> (&entries)[N]) {
    EnumTable<E, N> table{};
    for (std::size_t i = 0; i < N; ++i) {
        if (entries[i].name == nullptr) enum_table_detail::DuplicateOrEmptyEntryInEnumTable();
        for (std::size_t j = 0; j < i; ++j)
            if (entries[j].value == entries[i].value || std::string_view(entries[j].name) == entries[i].name)
                enum_table_detail::DuplicateOrEmptyEntryInEnumTable();
        table[i] = entries[i];
    }
    return table;
}

// The name of value; unknown for a value the table leaves out (each enumeration keeps the text its
// readers have always had for that case).
template <typename E, std::size_t N>
constexpr const char* NameOf(const EnumTable<E, N>& table, E value, const char* unknown = "") {
    for (const EnumName<E>& e : table)
        if (e.value == value) return e.name;
    return unknown;
}

// The value named exactly name (case and all); nothing for any other text.
template <typename E, std::size_t N>
constexpr std::optional<E> ValueOf(const EnumTable<E, N>& table, std::string_view name) {
    for (const EnumName<E>& e : table)
        if (name == e.name) return e.value;
    return std::nullopt;
}

// ValueOf with an out parameter, which is left as it was when name is not in the table.
template <typename E, std::size_t N>
constexpr bool TryParseName(const EnumTable<E, N>& table, std::string_view name, E& out) {
    const std::optional<E> v = ValueOf(table, name);
    if (v) out = *v;
    return v.has_value();
}

}  // namespace platform
