/*
 * Answers typed lookups of dotted keys in named JSON files. The getters go through Find, which
 * walks the parsed Section that Get supplies; Get loads a section on first use, from an override
 * or from Resources, and caches it, failures included. A missing file or key quietly gives the
 * caller's default, while broken JSON or a value of the wrong type is also logged. Since sections
 * are cached, a file changed on disk is seen only after ClearCache.
 */
#include "platform/BuildConfig.h"

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/Log.h"
#include "platform/Resources.h"

using nlohmann::json;

namespace platform {
namespace {

// When ok is false, root stays null and error holds the reason. The wording of error matters: Find
// recognises a missing file by the words "cannot be read" in it.
struct Section {
    bool ok = false;
    std::string error;
    json root;
};

struct State {
    // std::less<> lets find take a string_view without building a string first.
    std::map<std::string, Section, std::less<>> cache;
    std::map<std::string, std::string, std::less<>> overrides;
    // Each bad file or key is reported once, however often it is read.
    std::set<std::string> reported;
};

State& S() {
    static State state;
    return state;
}

std::string ResourcePath(std::string_view name) { return "Config/" + std::string(name); }

void ReportOnce(const std::string& message) {
    if (S().reported.insert(message).second) Debug::LogError(message);
}

Section Load(std::string_view name) {
    Section section;
    std::string text;
    const std::string file = BuildConfig::FilePath(name);
    // An override is looked for before the name is checked or a file is read, so it also works for
    // a name that has no file.
    if (auto it = S().overrides.find(name); it != S().overrides.end()) {
        text = it->second;
    } else if (!Resources::IsValidResourcePath(ResourcePath(name))) {
        section.error = "Build configuration \"" + std::string(name) + "\" is not a valid name";
        return section;
    } else if (!Resources::TryLoadJson(ResourcePath(name), text)) {
        section.error = file + ": cannot be read";
        return section;
    }
    // With exceptions turned off, parse returns a discarded value for bad input instead of
    // throwing.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        section.error = file + ": not valid JSON";
    } else if (!root.is_object()) {
        section.error = file + ": expected a JSON object at the top level";
    } else {
        section.ok = true;
        section.root = std::move(root);
    }
    return section;
}

// The reference points into the cache. Adding other sections leaves it valid, since map nodes do
// not move, but Override of the same name, ClearOverrides and ClearCache end it, and with it the
// pointers Find returns.
const Section& Get(std::string_view name) {
    auto& cache = S().cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(std::string(name), Load(name)).first;
    return it->second;
}

// The value under a dotted key, or null when the file or any step of the key is missing. A
// file that is present but broken is reported once here.
const json* Find(std::string_view name, std::string_view key) {
    const Section& section = Get(name);
    if (!section.ok) {
        // A missing file is an ordinary state (a build without that service); a broken one is not.
        if (section.error.find("cannot be read") == std::string::npos) ReportOnce(section.error);
        return nullptr;
    }
    const json* node = &section.root;
    size_t start = 0;
    // Each round takes one part of the key: "a.b" finds a in the root, then b inside a. An empty
    // part is looked up as a member with an empty name.
    while (true) {
        size_t dot = key.find('.', start);
        std::string_view part = key.substr(start, dot == std::string_view::npos ? key.npos : dot - start);
        // Stepping into a plain value, as with "a.b" where a is a number, counts as a missing key,
        // not as an error.
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) return node;
        start = dot + 1;
    }
}

// Logs a value of the wrong type and hands back the default. The default is part of the message,
// so one key read with two different defaults is reported once for each.
template <class T>
T Misfit(std::string_view name, std::string_view key, const char* expected, T defaultValue,
         const std::string& shownDefault) {
    ReportOnce(BuildConfig::FilePath(name) + ": \"" + std::string(key) + "\" should be " + expected +
               "; using " + shownDefault);
    return defaultValue;
}

// Accepts a JSON number without a fraction between lo and hi. It may write out even when it
// returns false, so callers use out only on true.
bool WholeNumber(const json& v, int64_t lo, int64_t hi, int64_t& out) {
    // Unsigned values must come first, because is_number_integer is true for them too. Comparing
    // as uint64_t before the cast keeps a value above the int64_t range from turning negative.
    // This needs hi to be at least 0, and lo is not checked here, which holds for callers whose lo
    // is not above 0.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<int64_t>();
        return out >= lo && out <= hi;
    }
    if (v.is_number_float()) {
        // 5.0 is a fine way to write 5.
        double d = v.get<double>();
        // 5.5 is refused because its floor is 5.
        if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) ||
            d > static_cast<double>(hi))
            return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

}  // namespace

std::string BuildConfig::FilePath(std::string_view name) {
    return Resources::FilePath(ResourcePath(name), ".json");
}

std::string BuildConfig::GetString(std::string_view name, std::string_view key, std::string defaultValue) {
    const json* v = Find(name, key);
    if (!v) return defaultValue;
    if (!v->is_string()) return Misfit(name, key, "a text", defaultValue, "\"" + defaultValue + "\"");
    return v->get<std::string>();
}

double BuildConfig::GetDouble(std::string_view name, std::string_view key, double defaultValue) {
    const json* v = Find(name, key);
    if (!v) return defaultValue;
    if (!v->is_number() || !std::isfinite(v->get<double>()))
        return Misfit(name, key, "a number", defaultValue, std::to_string(defaultValue));
    return v->get<double>();
}

float BuildConfig::GetFloat(std::string_view name, std::string_view key, float defaultValue) {
    const json* v = Find(name, key);
    if (!v) return defaultValue;
    // A value that is not a number becomes NaN, so the next check catches it together with numbers
    // too large for a float, such as 1e39, before the narrowing cast.
    double d = v->is_number() ? v->get<double>() : std::nan("");
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return Misfit(name, key, "a number", defaultValue, std::to_string(defaultValue));
    return static_cast<float>(d);
}

int32_t BuildConfig::GetInt(std::string_view name, std::string_view key, int32_t defaultValue) {
    const json* v = Find(name, key);
    if (!v) return defaultValue;
    int64_t out = 0;
    // WholeNumber has checked the 32-bit limits, so the cast below cannot change the value:
    // 2147483648 gives the default.
    if (!WholeNumber(*v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), out))
        return Misfit(name, key, "a whole number in the 32-bit range", defaultValue,
                      std::to_string(defaultValue));
    return static_cast<int32_t>(out);
}

int64_t BuildConfig::GetInt64(std::string_view name, std::string_view key, int64_t defaultValue) {
    const json* v = Find(name, key);
    if (!v) return defaultValue;
    int64_t out = 0;
    if (!WholeNumber(*v, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), out))
        return Misfit(name, key, "a whole number", defaultValue, std::to_string(defaultValue));
    return out;
}

bool BuildConfig::GetBool(std::string_view name, std::string_view key, bool defaultValue) {
    const json* v = Find(name, key);
    if (!v) return defaultValue;
    if (!v->is_boolean())
        return Misfit(name, key, "true or false", defaultValue, defaultValue ? "true" : "false");
    return v->get<bool>();
}

// A key whose value is JSON null counts as present, since Find returns a pointer to that value.
bool BuildConfig::Has(std::string_view name, std::string_view key) { return Find(name, key) != nullptr; }

// Gives the reason to the caller instead of logging it, for a missing file as well as a broken
// one. On success *error is left as it was.
bool BuildConfig::Check(std::string_view name, std::string* error) {
    const Section& section = Get(name);
    if (!section.ok && error) *error = section.error;
    return section.ok;
}

void BuildConfig::Override(std::string_view name, std::string jsonText) {
    S().overrides[std::string(name)] = std::move(jsonText);
    // The name may already be cached, even as missing; dropping the entry makes the next read use
    // the new text.
    S().cache.erase(std::string(name));
}

void BuildConfig::ClearOverrides() {
    S().overrides.clear();
    ClearCache();
}

void BuildConfig::ClearCache() {
    S().cache.clear();
    // Forgetting the messages lets a problem that is still there after the reload be logged again.
    S().reported.clear();
}

}  // namespace platform
