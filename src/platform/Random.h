#pragma once
// One seedable generator for the whole game, so a headless run with the same seed is the same
// run. Range(int, int) is [min, max); Range(float, float) is [min, max].
#include <cstdint>

namespace platform {

class Random {
  public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1].
    static float value();
    static uint64_t NextU64();
};

}  // namespace platform
