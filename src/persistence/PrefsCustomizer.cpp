/*
 * Copies values between a list of keyed elements and the platform's preference store. Each
 * element's PrefsType decides whether its number or its text is used and which store call handles
 * it. Load and Save skip elements with a blank key after a warning, and Save flushes once at the
 * end.
 */
#include "persistence/PrefsCustomizer.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Prefs.h"

using platform::Prefs;

namespace {

constexpr const char* kMissingKey = "PrefsCustomizer: キーが未設定の項目があります。";

// An empty key counts as blank too, since the loop then has nothing to reject.
bool IsBlank(const std::string& s) {
    for (char c : s) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    }
    return true;
}

float Clamp(float v, float min, float max) {
    if (v < min) return min;
    if (v > max) return max;
    return v;
}

}  // namespace

int PrefsCustomizer::RoundToInt(float value) {
    // NaN fails both limit tests below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. A double is used because it holds
    // 2147483647 exactly, which a float cannot.
    const double r = std::nearbyint(static_cast<double>(value));
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(r);
}

void PrefsCustomizer::Load() {
    for (PrefsKeyElement& e : Elements) {
        if (IsBlank(e.Key)) {
            platform::Debug::LogWarning(kMissingKey);
            continue;
        }
        switch (e.PrefsType) {
            case PrefsType::Int:
            case PrefsType::IntRange:
                e.NumericValue = static_cast<float>(Prefs::GetInt(e.Key));
                break;
            case PrefsType::Float:
            case PrefsType::FloatRange:
                e.NumericValue = Prefs::GetFloat(e.Key);
                break;
            case PrefsType::String:
                e.StringValue = Prefs::GetString(e.Key);
                break;
        }
    }
    platform::Debug::Log("Prefs Loaded");
}

void PrefsCustomizer::Save() {
    for (const PrefsKeyElement& e : Elements) {
        if (IsBlank(e.Key)) {
            platform::Debug::LogWarning(kMissingKey);
            continue;
        }
        switch (e.PrefsType) {
            case PrefsType::Int:
                Prefs::SetInt(e.Key, RoundToInt(e.NumericValue));
                break;
            case PrefsType::IntRange:
                // Only the written value is clamped; the element keeps the number it had. Load
                // does not apply the range.
                Prefs::SetInt(e.Key, RoundToInt(Clamp(e.NumericValue, e.RangeMin, e.RangeMax)));
                break;
            case PrefsType::Float:
                Prefs::SetFloat(e.Key, e.NumericValue);
                break;
            case PrefsType::FloatRange:
                Prefs::SetFloat(e.Key, Clamp(e.NumericValue, e.RangeMin, e.RangeMax));
                break;
            case PrefsType::String:
                Prefs::SetString(e.Key, e.StringValue);
                break;
        }
    }
    Prefs::Save();
    platform::Debug::Log("Prefs Saved.");
}
