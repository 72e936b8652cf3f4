// Draws the icon of quorvale.svg as a PNG of a given size, for the menus that want a bitmap
// (the hicolor theme's fallback sizes). The shapes are the SVG's, in its 128-unit square; keep
// the two in step.
//
//   quorvale_icon OUT.png SIZE
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

// Takes 0xRRGGBB and scales each byte to 0..1: 0xffcc33 becomes 1, 0.8, 0.2.
Rgba Hex(unsigned rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// Source over, straight alpha.
void Over(Rgba& dst, Rgba src) {
    const float a = src.a + dst.a * (1 - src.a);
    // With both layers fully transparent there is no colour to work out, and the divisions below
    // would be by zero.
    if (a <= 0) return;
    dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
    dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
    dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
    dst.a = a;
}

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

bool InRect(float x, float y, float x0, float y0, float w, float h) {
    // The far edges are excluded, so rectangles that share an edge never both claim a point on it.
    return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
}

bool InRoundRect(float x, float y, float x0, float y0, float w, float h, float r) {
    if (!InRect(x, y, x0, y0, w, h)) return false;
    // Finds the nearest point of the rectangle inset by r; the point is inside if it lies within r
    // of that. For the 120-unit tile, (5, 5) clamps to (28, 28), more than 24 away, so the corner
    // is cut. Both w and h must be at least 2r, or the clamp bounds cross; the coin's 4-wide bar
    // with r = 2 just meets this.
    const float cx = std::clamp(x, x0 + r, x0 + w - r), cy = std::clamp(y, y0 + r, y0 + h - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

struct Point {
    float x, y;
};

// The egg's outline: the SVG path's four cubic curves, flattened.
std::vector<Point> EggOutline() {
    const Point curves[4][4] = {{{64, 40}, {48, 40}, {36, 64}, {36, 80}},
                                {{36, 80}, {36, 94}, {48, 102}, {64, 102}},
                                {{64, 102}, {80, 102}, {92, 94}, {92, 80}},
                                {{92, 80}, {92, 64}, {80, 40}, {64, 40}}};
    std::vector<Point> out;
    for (const auto& c : curves) {
        // t stops at 47/48 because the next curve begins at this one's end point, and the last
        // ends where the first began. The 192 points therefore hold no repeated neighbour, which
        // would give DistanceToOutline an edge of zero length to divide by.
        for (int i = 0; i < 48; ++i) {
            const float t = i / 48.0f, u = 1 - t;
            const float a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
            out.push_back({a * c[0].x + b * c[1].x + d * c[2].x + e * c[3].x,
                           a * c[0].y + b * c[1].y + d * c[2].y + e * c[3].y});
        }
    }
    return out;
}

// Even-odd test: each edge crossed by a ray going right from the point flips the answer. Starting
// j at the last point includes the closing edge.
bool InPolygon(const std::vector<Point>& p, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // The first test passes only for edges with ends on different sides of y, so a horizontal
        // edge never reaches the division and a vertex shared by two edges is not counted twice as
        // the ray passes through it.
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    }
    return in;
}

// The distance is unsigned, the same inside and outside, so a threshold on it gives a line centred
// on the outline.
float DistanceToOutline(const std::vector<Point>& p, float x, float y) {
    float best = 1e9f;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const float ex = p[i].x - p[j].x, ey = p[i].y - p[j].y;
        // Projects the point onto the edge as a fraction of its length; the clamp keeps the
        // nearest point between the two ends.
        const float t = std::clamp(((x - p[j].x) * ex + (y - p[j].y) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        best = std::min(best, std::hypot(x - (p[j].x + t * ex), y - (p[j].y + t * ey)));
    }
    return best;
}

Rgba Lerp(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The colour at one point of the 128-unit square.
Rgba Sample(const std::vector<Point>& egg, float x, float y) {
    // Starts transparent, and each Over paints on what is already there, so the order of the tests
    // below is the stacking order.
    Rgba c{0, 0, 0, 0};
    if (InRoundRect(x, y, 4, 4, 120, 120, 24)) {
        Over(c, Hex(0xffe7b3));
        if (InRect(x, y, 4, 92, 120, 32)) Over(c, Hex(0xb86b3c));
        if (InRect(x, y, 4, 92, 120, 6)) Over(c, Hex(0xd98c55));
        if (InRect(x, y, 4, 4, 120, 26)) {
            // Stripes are 20 units wide, counted from the tile's left edge: x = 10 gives 0, red; x
            // = 30 gives 1, white.
            const bool red = static_cast<int>((x - 4) / 20) % 2 == 0;
            Over(c, Hex(red ? 0xe2473b : 0xffffff));
        }
        // Rounds off the foot of each stripe: centre 14 + 20k is the middle of stripe k, and k's
        // parity picks the same colour. Only the lower half of each ellipse is painted.
        for (int k = 0; k < 6; ++k) {
            if (y >= 30 && InEllipse(x, y, 14 + 20 * k, 30, 10, 8))
                Over(c, Hex(k % 2 == 0 ? 0xe2473b : 0xffffff));
        }
    }
    if (InEllipse(x, y, 64, 100, 26, 5)) Over(c, Hex(0x7a4526, 0.45f));
    const bool inEgg = InPolygon(egg, x, y);
    const float edge = DistanceToOutline(egg, x, y);
    if (inEgg) {
        // The gradient runs corner to corner of the egg's bounding box (36..92 by 40..102).
        const float t = std::clamp(((x - 36) / 56 + (y - 40) / 62) / 2, 0.0f, 1.0f);
        // t averages the progress across and down the box: its centre (64, 71) gives 0.5.
        Over(c, Lerp(Hex(0xf4ffd9), Hex(0x7cc24a), t));
    }
    // Tested outside the inEgg branch because half of this 3-unit line falls beyond the outline.
    if (edge <= 1.5f) Over(c, Hex(0x3f6d22));
    if (InEllipse(x, y, 54, 62, 6, 9)) Over(c, Hex(0xffffff, 0.7f));
    const float coin = std::hypot(x - 98, y - 86);
    if (coin <= 11) Over(c, Hex(0xffcc33));
    // A ring from 9.5 to 12.5 units, covering the rim of the disc painted just before.
    if (std::abs(coin - 11) <= 1.5f) Over(c, Hex(0xb8860b));
    if (InRoundRect(x, y, 96, 80, 4, 12, 2)) Over(c, Hex(0xb8860b));
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, so that and a wrong argument count both end in
    // the usage message.
    const int size = argc == 3 ? std::atoi(argv[2]) : 0;
    if (size < 16 || size > 1024) {
        std::fputs("usage: quorvale_icon OUT.png SIZE (16 to 1024)\n", stderr);
        return 2;
    }
    const std::vector<Point> egg = EggOutline();
    constexpr int kSub = 4;  // samples per pixel side
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid in the pixel, scaled to the
                    // 128-unit square: at size 16 the first is at 0.125 * 8 = 1.
                    const float x = (px + (sx + 0.5f) / kSub) * 128 / size;
                    const float y = (py + (sy + 0.5f) / kSub) * 128 / size;
                    const Rgba c = Sample(egg, x, y);
                    // Colours are summed weighted by alpha, so transparent samples, which are
                    // black, do not darken the edges.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            unsigned char* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            const float n = kSub * kSub;
            // Dividing by the summed alpha returns to straight alpha, as PNG stores it. With 8 of
            // 16 samples opaque white, the colour stays 255 and alpha becomes 128. A pixel with no
            // coverage is written as zeros.
            out[0] = static_cast<unsigned char>(std::lround(a > 0 ? 255 * r / a : 0));
            out[1] = static_cast<unsigned char>(std::lround(a > 0 ? 255 * g / a : 0));
            out[2] = static_cast<unsigned char>(std::lround(a > 0 ? 255 * b / a : 0));
            out[3] = static_cast<unsigned char>(std::lround(255 * a / n));
        }
    }
    if (!stbi_write_png(argv[1], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "quorvale_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
