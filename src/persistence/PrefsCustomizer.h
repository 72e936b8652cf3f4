#pragma once
// A designer tool: a list of single keys with their kind, read from and written to the store.
#include <string>
#include <vector>

class PrefsCustomizer {
  public:
    enum class PrefsType { Int = 0, Float = 1, String = 2, IntRange = 3, FloatRange = 4 };

    struct PrefsKeyElement {
        std::string Key;
        PrefsCustomizer::PrefsType PrefsType = PrefsCustomizer::PrefsType::Int;
        float NumericValue = 0;
        std::string StringValue = {};  // initialised, so a shorter brace list does not warn
        float RangeMin = 0;
        float RangeMax = 1;
    };

    std::vector<PrefsKeyElement> Elements;

    void Load();
    void Save();

    // Nearest integer with halves to the even neighbour, pinned to the 32-bit range.
    static int RoundToInt(float value);
};
