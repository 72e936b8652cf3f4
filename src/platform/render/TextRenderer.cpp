/*
 * Bakes two font faces into one single-channel distance atlas, then answers width and cap-height
 * questions from the numbers kept with each glyph. Load finds the files and runs LoadFace for
 * regular and then bold, with one pen walking the shared atlas. Measure decodes UTF-8 with
 * NextCodepoint and looks glyphs up with Find; both work on baked pixels and scale to the asked
 * size at the end. The define makes stb_truetype emit its function bodies here, so it must precede
 * that include and appear in one source file only.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include "platform/render/TextRenderer.h"

#include <stb/stb_truetype.h>

#include "platform/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

// Printable ASCII and the few signs the game's texts use.
constexpr uint32_t kExtra[] = {0x00D7 /* × */, 0x2026 /* … */, 0x2022 /* • */, 0x00A0, 0x2192 /* → */};

}  // namespace

std::vector<std::string> TextRenderer::FontCandidates(const std::string& file) {
    return {Resources::AssetsRoot() + "/Fonts/" + file, std::string(kSystemFontDir) + "/" + file};
}

bool TextRenderer::Load(std::string& error) {
    std::string found[2];
    const char* files[2] = {kRegularFile, kBoldFile};
    for (int i = 0; i < 2; ++i) {
        const std::vector<std::string> tried = FontCandidates(files[i]);
        for (const std::string& path : tried) {
            std::error_code ec;
            // The error_code overload reports an unreadable path as false instead of throwing, so
            // the next candidate is still tried.
            if (std::filesystem::is_regular_file(path, ec)) {
                found[i] = path;
                break;
            }
        }
        if (found[i].empty()) {
            error = std::string("cannot find the font ") + files[i] + " (looked for " + tried[0];
            for (size_t k = 1; k < tried.size(); ++k) error += " and " + tried[k];
            error += "; Debian's fonts-dejavu-core has it)";
            return false;
        }
    }
    return Load(found[0], found[1], error);
}

bool TextRenderer::Load(const std::string& regular, const std::string& bold, std::string& error) {
    // Cleared first, so that after a failed reload Measure returns 0 and Layout emits nothing,
    // rather than using a half-filled atlas.
    _loaded = false;
    _atlas.assign(static_cast<size_t>(_atlasW) * _atlasH, 0);
    // Both faces advance the same pen, so bold continues where regular stopped. Starting at 1
    // leaves a blank border.
    int penX = 1, penY = 1, rowH = 0;
    if (!LoadFace(regular, _faces[0], penX, penY, rowH, error)) return false;
    if (!LoadFace(bold, _faces[1], penX, penY, rowH, error)) return false;
    _loaded = true;
    return true;
}

bool TextRenderer::LoadFace(const std::string& path, Face& face, int& penX, int& penY, int& rowH,
                            std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path;
        return false;
    }
    face.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb keeps pointers into face.file rather than a copy, so the bytes must stay put while
    // glyphs are baked.
    stbtt_fontinfo info;
    if (face.file.empty() ||
        !stbtt_InitFont(&info, face.file.data(), stbtt_GetFontOffsetForIndex(face.file.data(), 0))) {
        error = "not a TrueType font: " + path;
        return false;
    }
    face.scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    int x0, y0, x1, y1;
    if (stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1)) face.capHeight = y1 * face.scale;

    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c : kExtra) cps.push_back(c);
    face.glyphs.clear();
    // Field steps per baked pixel: 128 / 6 is about 21.3, so the value falls from 128 on the edge
    // to 0 six pixels outside.
    const float distScale = static_cast<float>(kOnEdge) / kPadding;
    for (uint32_t cp : cps) {
        int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 is the font's missing-glyph shape. Leaving it out makes Find return null, which
        // triggers the '?' fallback.
        if (glyph == 0 && cp != ' ') continue;
        Glyph g;
        g.codepoint = cp;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &adv, &lsb);
        g.advance = adv * face.scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, face.scale, glyph, kPadding, kOnEdge, distScale, &w, &h, &xoff, &yoff);
        // A glyph without a shape, such as the space, yields no image: it keeps zero size and only
        // its advance counts.
        if (sdf) {
            // Glyphs fill rows from left to right, and a new row starts below the tallest glyph of
            // the last one. The spare pixel keeps neighbours from bleeding into each other when
            // sampled.
            if (penX + w + 1 > _atlasW) {
                penX = 1;
                penY += rowH + 1;
                rowH = 0;
            }
            if (penY + h + 1 > _atlasH) {
                stbtt_FreeSDF(sdf, nullptr);
                error = "the glyph atlas is full";
                return false;
            }
            for (int row = 0; row < h; ++row)
                std::memcpy(&_atlas[static_cast<size_t>(penY + row) * _atlasW + penX], sdf + row * w,
                            static_cast<size_t>(w));
            stbtt_FreeSDF(sdf, nullptr);
            g.w = static_cast<float>(w);
            g.h = static_cast<float>(h);
            g.xoff = static_cast<float>(xoff);
            g.yoff = static_cast<float>(yoff);
            g.u0 = static_cast<float>(penX) / _atlasW;
            g.v0 = static_cast<float>(penY) / _atlasH;
            g.u1 = static_cast<float>(penX + w) / _atlasW;
            g.v1 = static_cast<float>(penY + h) / _atlasH;
            penX += w + 1;
            rowH = std::max(rowH, h);
        }
        face.glyphs.push_back(g);
    }
    // Find searches by halves and depends on this order; kExtra is not in ascending order.
    std::sort(face.glyphs.begin(), face.glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    return true;
}

const TextRenderer::Glyph* TextRenderer::Find(const Face& f, uint32_t cp) const {
    auto it = std::lower_bound(f.glyphs.begin(), f.glyphs.end(), cp,
                               [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
    return it != f.glyphs.end() && it->codepoint == cp ? &*it : nullptr;
}

// Needs i < s.size() and always moves i forward, so callers' loops end. For × (C3 97) the lead
// byte gives 3 and the next 0x17, making 3 * 64 + 23 = 0xD7. A bad lead byte or a sequence cut off
// by the end costs one byte and reads as '?'.
uint32_t TextRenderer::NextCodepoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return '?';
    }
    uint32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // i stays on the offending byte, which is then read as the start of the next character.
        if ((c & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (c & 0x3F);
    }
    return cp;
}

float TextRenderer::Measure(std::string_view s, float size, FontStyle style) const {
    if (!_loaded) return 0;
    const Face& f = _faces[static_cast<int>(style)];
    float w = 0;
    size_t i = 0;
    while (i < s.size()) {
        const Glyph* g = Find(f, NextCodepoint(s, i));
        // The same fallback as in Layout, so the measured width matches what is drawn.
        if (!g) g = Find(f, '?');
        if (g) w += g->advance;
    }
    return w * size / kBakeSize;
}

float TextRenderer::CapHeight(float size, FontStyle style) const {
    return _faces[static_cast<int>(style)].capHeight * size / kBakeSize;
}

float TextRenderer::OutlineEdge(float width, float size) {
    // For example, width 2 at size 48 is 2 baked pixels, giving 0.5 - 2 * 21.33 / 255, about 0.33.
    // The floor of 0.02 stops wide outlines at the limit of the baked field, where the value is 0
    // everywhere.
    const float bakedPx = width * kBakeSize / std::max(size, 1e-3f);
    const float edge = 0.5f - bakedPx * (static_cast<float>(kOnEdge) / kPadding) / 255.0f;
    return std::max(edge, 0.02f);
}

}  // namespace platform
