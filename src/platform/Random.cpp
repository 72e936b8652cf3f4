/*
 * Each draw adds a fixed step to one shared 64-bit state and scrambles the sum, so a result
 * depends on the seed and the number of draws before it.
 */
#include "platform/Random.h"

namespace platform {
namespace {
// splitmix64: small, fast, and the same on every platform.
uint64_t g_state = 0x853c49e6748fea9bULL;
}  // namespace

void Random::InitState(uint64_t seed) { g_state = seed * 0x9E3779B97F4A7C15ULL + 0x853c49e6748fea9bULL; }

uint64_t Random::NextU64() {
    uint64_t z = (g_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range takes no draw, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first: INT_MIN to INT_MAX would overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU64() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reaches both ends.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace platform
