#pragma once
// A linear RGBA colour with components in [0, 1].
#include <cstdint>

namespace platform {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float a = 1) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Towards white (t > 0) or black (t < 0).
    constexpr Color Shade(float t) const {
        return t >= 0 ? Color{r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}
                      : Color{r * (1 + t), g * (1 + t), b * (1 + t), a};
    }
    bool operator==(const Color&) const = default;
};

}  // namespace platform
