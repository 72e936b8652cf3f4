/*
 * Moves the fields of a save record between memory and the platform's preference store. BaseKey
 * forms each field's key, and a visit on the field's variant picks the storage form: plain values
 * sit under the key itself, lists as joined text under a suffixed key, and maps as a key list plus
 * one flag entry per key. Load must therefore mirror SetField type by type. Stored values that
 * Load cannot read are handed to DamagedRecord before a later save can replace them. Writing here
 * only sets values; flushing the store is left to the caller.
 */
#include "persistence/RecordStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "persistence/DamagedRecord.h"
#include "persistence/User.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

using platform::Prefs;

namespace {

// Returns a view into the same characters, so it is valid only as long as the text behind s.
std::string_view Trim(std::string_view s) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Always gives at least one piece: empty text yields one empty piece, and with ',' the text "1,,2"
// yields "1", "" and "2". The pieces are views, so text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The counterpart of Split, with separators only between items. An empty list gives empty text,
// which Load treats as a list of no items.
template <typename T, typename F>
std::string Join(const std::vector<T>& values, F&& toText) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += User::ListKeyseparator;
        out += toText(values[i]);
    }
    return out;
}

bool ParseWhole(std::string_view text, int64_t min, int64_t max, int64_t& out) {
    // strtoll needs a terminated string, which a view does not promise, hence the copy.
    const std::string s(Trim(text));
    if (s.empty()) return false;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would fail
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // The end test refuses trailing characters, as in "12a". ERANGE is needed besides the limits
    // because on overflow strtoll returns the nearest 64-bit limit, which would pass as an
    // int64_t. On failure out is untouched.
    if (end != s.c_str() + s.size() || errno == ERANGE || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

// Gives "Type_Field", or "Type_Suffix_Field" when there is a suffix. These strings are the stored
// format, so changing the pattern makes existing saves unreachable.
std::string RecordStore::BaseKey(std::string_view typeName, std::string_view suffix,
                                 std::string_view fieldName) {
    std::string key(typeName);
    key += '_';
    if (!suffix.empty()) {
        key += suffix;
        key += '_';
    }
    key += fieldName;
    return key;
}

std::string RecordStore::FloatText(float value) {
    char buf[64];
    // Whole numbers are written as plain digits. Without this branch 100 would come out as
    // "1e+02", the first form below that reads back equal. The text also becomes part of the keys
    // of stored maps, so its form must stay stable.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15f) {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
        return buf;
    }
    // The shortest text that reads back to the same float.
    for (int precision = 1; precision <= 9; ++precision) {
        // For 0.25 one digit gives "0.2", which reads back differently, and two give "0.25", which
        // ends the loop. Nine significant digits are enough for any float. NaN never equals itself
        // and needs its own test.
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        float back = 0;
        if (TryParseFloat(buf, back) && (back == value || (std::isnan(back) && std::isnan(value)))) break;
    }
    return buf;
}

bool RecordStore::TryParseFloat(std::string_view text, float& out) {
    const std::string s(Trim(text));
    if (s.empty()) return false;
    // Hexadecimal floats are not a form we ever write.
    if (s.find_first_of("xX") != std::string::npos) return false;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // The whole text must be used up, so "1.5abc" fails. "inf" and "nan" are accepted, and
    // FloatText can produce both.
    if (end != s.c_str() + s.size()) return false;
    out = v;
    return true;
}

bool RecordStore::TryParseInt32(std::string_view text, int32_t& out) {
    int64_t v = 0;
    if (!ParseWhole(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
        return false;
    // The limits passed above make this cast lossless.
    out = static_cast<int32_t>(v);
    return true;
}

bool RecordStore::TryParseInt64(std::string_view text, int64_t& out) {
    return ParseWhole(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), out);
}

namespace {

// The stored value under key as text, whatever its kind.
std::string StoredText(const std::string& key) {
    // Reads through the getter that matches the stored kind, so a number can be kept aside as text
    // as well.
    switch (Prefs::KindOf(key).value_or(platform::PrefsKind::String)) {
        case platform::PrefsKind::Int:
            return std::to_string(Prefs::GetInt(key));
        case platform::PrefsKind::Float:
            return RecordStore::FloatText(Prefs::GetFloat(key));
        case platform::PrefsKind::String:
            break;
    }
    return Prefs::GetString(key);
}

// A field the store holds in a form it cannot read still reads as its kind's rule says (as absent,
// or pieces as 0); what was stored is kept aside first, since the next save of the record
// replaces it.
void KeepAside(const std::string& key, const char* why) {
    DamagedRecord::KeepAside(key, StoredText(key), why);
}

}  // namespace

void RecordStore::Load(std::string_view typeName, std::string_view suffix,
                       const std::vector<RecordField>& fields) {
    for (const RecordField& field : fields) {
        const std::string base = BaseKey(typeName, suffix, field.Name);
        const std::string listKey = base + User::ListKeySuffix;
        // Lists and maps use only the suffixed key and other kinds only the plain one. The kind is
        // not known until the visit, so both are tested. With neither present the field keeps its
        // current value.
        if (!Prefs::HasKey(base) && !Prefs::HasKey(listKey)) continue;

        const auto readAs = [&](bool ok, const std::string& key) {
            // The key is tested again because the outer test may have passed on the other key, and
            // then there is nothing to keep aside.
            if (!ok && Prefs::HasKey(key))
                KeepAside(key, "holds another kind of value; the field keeps its value");
        };
        // A stored value of another kind than the field reads as absent: the field keeps its value.
        std::visit(
            [&](auto&& target) {
                using T = std::decay_t<decltype(target)>;
                if constexpr (std::is_same_v<T, float*>) {
                    readAs(Prefs::TryGetFloat(base, *target), base);
                } else if constexpr (std::is_same_v<T, bool*>) {
                    int32_t v = 0;
                    const bool ok = Prefs::TryGetInt(base, v);
                    // Any number other than 0 reads as true; SetField writes 1 or 0.
                    if (ok) *target = v != 0;
                    readAs(ok, base);
                } else if constexpr (std::is_same_v<T, int32_t*>) {
                    readAs(Prefs::TryGetInt(base, *target), base);
                } else if constexpr (std::is_same_v<T, RecordField::EnumRef>) {
                    int32_t v = 0;
                    const bool ok = Prefs::TryGetInt(base, v);
                    if (ok) target.Set(v);
                    readAs(ok, base);
                } else if constexpr (std::is_same_v<T, std::string*>) {
                    readAs(Prefs::TryGetString(base, *target), base);
                } else if constexpr (std::is_same_v<T, int64_t*>) {
                    // 64-bit numbers are stored as text, so there are two ways to fail: the entry
                    // is not text, or the text is not a whole number. Going through v keeps the
                    // field unchanged in both.
                    std::string text;
                    int64_t v = 0;
                    if (!Prefs::TryGetString(base, text)) {
                        readAs(false, base);
                    } else if (TryParseInt64(text, v)) {
                        *target = v;
                    } else {
                        KeepAside(base, "is not a whole number; the field keeps its value");
                    }
                } else if constexpr (std::is_same_v<T, std::vector<float>*> ||
                                     std::is_same_v<T, std::vector<int32_t>*>) {
                    std::string text;
                    // This return leaves only the visitor; the loop goes on with the next field.
                    if (!Prefs::TryGetString(listKey, text)) return readAs(false, listKey);
                    target->clear();
                    // Empty text is a saved empty list. Without this exit Split would give one
                    // empty piece, and the list would load as a single 0 and be reported as
                    // damaged.
                    if (text.empty()) return;
                    bool damaged = false;
                    for (std::string_view piece : Split(text, User::ListKeyseparator)) {
                        typename std::remove_pointer_t<T>::value_type v{};
                        bool parsed = false;
                        if constexpr (std::is_same_v<T, std::vector<float>*>) {
                            parsed = TryParseFloat(piece, v);
                        } else {
                            parsed = TryParseInt32(piece, v);
                        }
                        damaged |= !parsed;
                        target->push_back(parsed ? v : 0);  // a bad piece keeps its place as 0
                    }
                    // Done once after the loop, so the whole original text is kept however many
                    // pieces are bad.
                    if (damaged) KeepAside(listKey, "has pieces that are not numbers; they read as 0");
                } else if constexpr (std::is_same_v<T, std::map<float, bool>*>) {
                    std::string text;
                    // The map is not cleared as the lists are: stored entries are laid over those
                    // already in it.
                    if (!Prefs::TryGetString(listKey, text)) return readAs(false, listKey);
                    bool damaged = false;
                    for (std::string_view piece : Split(text, User::ListKeyseparator)) {
                        // The flag is looked up by the piece exactly as stored, not by the parsed
                        // number written out again, so it matches the key SetField used.
                        const int32_t flag =
                            Prefs::GetInt(base + User::ListValueSuffixSeparator + std::string(piece));
                        float k = 0;
                        // NaN parses but has no place in the ordering that std::map relies on, so
                        // it is left out like an unreadable key.
                        if (!TryParseFloat(piece, k) || std::isnan(k)) {
                            platform::Debug::Log("parse error @ load savedata : " + std::string(piece));
                            damaged = true;
                            continue;
                        }
                        (*target)[k] = flag != 0;
                    }
                    if (damaged) KeepAside(listKey, "has keys that are not numbers; they are left out");
                }
            },
            field.Value);
    }
}

void RecordStore::SetData(std::string_view typeName, std::string_view suffix,
                          const std::vector<RecordField>& fields) {
    for (const RecordField& field : fields) SetField(field, BaseKey(typeName, suffix, field.Name));
}

void RecordStore::SetField(const RecordField& field, const std::string& base) {
    {
        std::visit(
            [&](auto&& target) {
                using T = std::decay_t<decltype(target)>;
                // Comes first because EnumRef is not a pointer and the null test in the next
                // branch would not compile for it.
                if constexpr (std::is_same_v<T, RecordField::EnumRef>) {
                    Prefs::SetInt(base, target.Get());
                } else if (!target) {
                    // A field with no target writes nothing, and its stored value stays.
                    return;
                } else if constexpr (std::is_same_v<T, float*>) {
                    Prefs::SetFloat(base, *target);
                } else if constexpr (std::is_same_v<T, bool*>) {
                    Prefs::SetInt(base, *target ? 1 : 0);
                } else if constexpr (std::is_same_v<T, int32_t*>) {
                    Prefs::SetInt(base, *target);
                } else if constexpr (std::is_same_v<T, std::string*>) {
                    Prefs::SetString(base, *target);
                } else if constexpr (std::is_same_v<T, int64_t*>) {
                    Prefs::SetString(base, std::to_string(*target));
                } else if constexpr (std::is_same_v<T, std::vector<float>*>) {
                    // An empty vector is still written, as empty text, so clearing a list is
                    // saved. Maps behave differently below.
                    Prefs::SetString(base + User::ListKeySuffix, Join(*target, FloatText));
                } else if constexpr (std::is_same_v<T, std::vector<int32_t>*>) {
                    Prefs::SetString(base + User::ListKeySuffix,
                                     Join(*target, [](int32_t v) { return std::to_string(v); }));
                } else if constexpr (std::is_same_v<T, std::map<float, bool>*>) {
                    // An empty dictionary writes nothing: what was stored before stays.
                    if (target->empty()) return;
                    std::string keys;
                    for (const auto& [k, v] : *target) {
                        const std::string text = FloatText(k);
                        // For {0.5: true, 2: false} this writes 1 under the key ending in "0.5"
                        // and 0 under the one ending in "2", while keys collects "0.5" and "2"
                        // with separators. Load finds flags only through that list.
                        Prefs::SetInt(base + User::ListValueSuffixSeparator + text, v ? 1 : 0);
                        keys += text;
                        keys += User::ListKeyseparator;
                    }
                    // Drops the separator after the last key, which Load would otherwise see as an
                    // extra empty key and report as damage. The map is not empty here, so there is
                    // a character to remove.
                    keys.pop_back();
                    Prefs::SetString(base + User::ListKeySuffix, keys);
                }
            },
            field.Value);
    }
}

// Both bounds are allowed values, and lo must not be above hi. With 0 to 5, a value of 9 becomes 5
// and -1 becomes 0. Only the variable is changed; the store keeps the old number until the record
// is saved.
void RecordStore::Clamp(std::string_view typeName, const char* fieldName, int32_t& value, int32_t lo,
                        int32_t hi) {
    if (value >= lo && value <= hi) return;
    const int32_t pinned = value < lo ? lo : hi;
    // Logged before the assignment so that the message shows the original number. The key in it
    // has no suffix, so it names the type and field but not which suffixed record was read.
    platform::Debug::LogWarning(BaseKey(typeName, {}, fieldName) + " " + std::to_string(value) +
                                " is out of range; read as " + std::to_string(pinned));
    value = pinned;
}
