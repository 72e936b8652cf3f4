#pragma once
// One stored field of a save record: its declared name and where its value lives. A record
// lists its fields in declaration order; the record store forms the keys from the names.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

struct RecordField {
    // Enumerations are stored as their number.
    struct EnumRef {
        std::function<int32_t()> Get;
        std::function<void(int32_t)> Set;
    };
    using Target = std::variant<float*, bool*, int32_t*, EnumRef, std::string*, int64_t*, std::vector<float>*,
                                std::vector<int32_t>*, std::map<float, bool>*>;

    const char* Name;
    Target Value;

    RecordField(const char* name, float& v) : Name(name), Value(&v) {}
    RecordField(const char* name, bool& v) : Name(name), Value(&v) {}
    RecordField(const char* name, int32_t& v) : Name(name), Value(&v) {}
    RecordField(const char* name, std::string& v) : Name(name), Value(&v) {}
    RecordField(const char* name, int64_t& v) : Name(name), Value(&v) {}
    RecordField(const char* name, std::vector<float>& v) : Name(name), Value(&v) {}
    RecordField(const char* name, std::vector<int32_t>& v) : Name(name), Value(&v) {}
    RecordField(const char* name, std::map<float, bool>& v) : Name(name), Value(&v) {}
    template <typename E>
    requires std::is_enum_v<E> RecordField(const char* name, E& v)
        : Name(name),
          Value(EnumRef{[&v] { return static_cast<int32_t>(v); },
                        [&v](int32_t n) { v = static_cast<E>(n); }}) {}
};
