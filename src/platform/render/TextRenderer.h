#pragma once
// Text from TrueType fonts: the regular and bold faces are baked once into one signed-distance
// atlas (a single-channel image), so text of any size and its outline come from the same
// glyphs in one draw call. Layout works in canvas units with no GPU, so it can be tested.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FontStyle : uint8_t { Regular = 0, Bold = 1 };

struct GlyphQuad {
    float x0, y0, x1, y1;  // canvas units, y up
    float u0, v0, u1, v1;  // atlas coordinates
};

class TextRenderer {
  public:
    // The pixel size glyphs are baked at, and the distance field's reach in baked pixels.
    static constexpr float kBakeSize = 48;
    static constexpr int kPadding = 6;
    static constexpr int kOnEdge = 128;

    // The UI's faces, found when the program runs: a copy shipped under the assets' Fonts/ folder
    // first, else the system's DejaVu (Debian's fonts-dejavu-core).
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
    static constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";
    // The paths tried for a face's file, in order.
    static std::vector<std::string> FontCandidates(const std::string& file);
    bool Load(std::string& error);
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error);
    bool IsLoaded() const { return _loaded; }

    // Advance width of the text at letter size `size` (the em height in canvas units).
    float Measure(std::string_view utf8, float size, FontStyle style = FontStyle::Regular) const;
    // Height of capital letters above the baseline at that size.
    float CapHeight(float size, FontStyle style = FontStyle::Regular) const;

    // Calls emit(const GlyphQuad&) for every visible glyph, starting at x on baseline y. A
    // character the fonts lack is drawn as '?'.
    template <typename Emit>
    void Layout(std::string_view utf8, float x, float baseline, float size, FontStyle style,
                Emit&& emit) const;

    // In distance-field units: how far below the glyph edge (0.5) an outline of `width` canvas
    // units reaches for text of letter size `size`.
    static float OutlineEdge(float width, float size);

    const std::vector<uint8_t>& AtlasPixels() const { return _atlas; }
    int AtlasWidth() const { return _atlasW; }
    int AtlasHeight() const { return _atlasH; }

  private:
    struct Glyph {
        uint32_t codepoint = 0;
        float advance = 0;         // baked pixels
        float xoff = 0, yoff = 0;  // baked pixels, from the pen to the image's top-left, y down
        float w = 0, h = 0;        // baked pixels
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    struct Face {
        std::vector<Glyph> glyphs;  // sorted by codepoint
        float capHeight = 0;        // baked pixels
        float scale = 0;            // font units to baked pixels
        std::vector<uint8_t> file;
    };
    bool LoadFace(const std::string& path, Face& face, int& penX, int& penY, int& rowH, std::string& error);
    const Glyph* Find(const Face& f, uint32_t cp) const;
    static uint32_t NextCodepoint(std::string_view s, size_t& i);

    Face _faces[2];
    std::vector<uint8_t> _atlas;
    int _atlasW = 1024, _atlasH = 1024;
    bool _loaded = false;
};

template <typename Emit>
void TextRenderer::Layout(std::string_view s, float x, float baseline, float size, FontStyle style,
                          Emit&& emit) const {
    if (!_loaded) return;
    const Face& f = _faces[static_cast<int>(style)];
    const float k = size / kBakeSize;
    size_t i = 0;
    while (i < s.size()) {
        uint32_t cp = NextCodepoint(s, i);
        const Glyph* g = Find(f, cp);
        if (!g) g = Find(f, '?');
        if (!g) continue;
        if (g->w > 0 && g->h > 0) {
            GlyphQuad q;
            q.x0 = x + g->xoff * k;
            q.x1 = q.x0 + g->w * k;
            q.y1 = baseline - g->yoff * k;
            q.y0 = q.y1 - g->h * k;
            q.u0 = g->u0;
            q.u1 = g->u1;
            q.v0 = g->v1;  // the quad's bottom samples the image's lower row
            q.v1 = g->v0;
            emit(q);
        }
        x += g->advance * k;
    }
}

}  // namespace platform
