#pragma once
// Immediate 2-D drawing on the screen canvas: rectangles with rounded corners, circles and
// rings, and text with an outline or a soft shadow. Everything of a frame goes into one vertex
// buffer, drawn in submission order (later on top): one draw call per run of quads of the same
// kind (flat, text, shapes). Coordinates are canvas units
// (the canvas is 1080 wide), origin bottom-left, y up.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/Shader.h"
#include "platform/render/TextRenderer.h"

namespace platform {

enum class TextAlign : uint8_t { Left, Center, Right };

struct TextStyle {
    float size = 48;  // letter size in canvas units
    platform::Color color{1, 1, 1, 1};
    FontStyle font = FontStyle::Bold;
    TextAlign align = TextAlign::Center;
    platform::Color outline{0, 0, 0, 0};  // alpha 0: none
    float outlineWidth = 0;               // canvas units
    platform::Color shadow{0, 0, 0, 0};   // alpha 0: none; a soft copy offset downwards
};

class Canvas2D {
  public:
    struct Vertex {
        float x, y;
        float u, v;  // atlas coordinates, or the point relative to the shape's centre
        uint8_t rgba[4];
        float p[4];  // mode, then mode parameters (see the fragment shader)
    };

    Canvas2D() = default;
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    // Text layout only, for drawing without a GPU (tests); Init does this too.
    void AttachText(const TextRenderer* text) { _text = text; }
    // Needs the current GL context; uploads the text atlas.
    bool Init(const TextRenderer* text, std::string& error);
    // Starts a frame on a canvas of this size (canvas units).
    void Begin(float width, float height);
    float width() const { return _w; }
    float height() const { return _h; }
    const TextRenderer* text() const { return _text; }

    void Rect(float x, float y, float w, float h, Color c);
    // A rectangle with corner radius r (clamped to half the shorter side), centred at c.
    void RoundRect(Vector2 centre, Vector2 size, float radius, Color c);
    // The same turned by `degrees` (anticlockwise) about its centre.
    void RoundRect(Vector2 centre, Vector2 size, float radius, Color c, float degrees);
    // A triangle pointing up inside size (its base along the bottom), turned about its centre.
    void Triangle(Vector2 centre, Vector2 size, Color c, float degrees = 0);
    void Circle(Vector2 centre, float radius, Color c);
    void Ring(Vector2 centre, float outerRadius, float innerRadius, Color c);
    // Text whose capital letters are centred on y; x is its left, centre or right end.
    void Text(std::string_view utf8, Vector2 at, const TextStyle& style);
    float MeasureText(std::string_view utf8, float size, FontStyle font) const;

    // Draws what was added since Begin, one call per run (none when empty).
    void End(int viewportX, int viewportY, int viewportW, int viewportH);
    int drawCalls() const { return _drawCalls; }
    size_t vertexCount() const { return _verts.size(); }
    // What was added since Begin, six vertices a quad (tests read the layout from it).
    const std::vector<Vertex>& vertices() const { return _verts; }
    // Runs of one kind since Begin: the draw calls End will make.
    size_t runCount() const { return _runs.size(); }
    // An opaque rectangle over the whole canvas was added (a full-screen cover): nothing drawn
    // before it can show, so End starts from the last such one and the scene below need not be
    // drawn at all.
    bool covered() const { return _coverFrom != kNoCover; }

  private:
    void Shape(Vector2 centre, Vector2 halfSize, float pad, Color c, float mode, float a, float b, float cc,
               float degrees = 0);
    void GlyphRun(std::string_view s, float x, float baseline, float size, FontStyle f, Color c, float edge,
                  float soft);
    void PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
                  const float p[4]);

    void NoteRun(float mode);

    struct Program {
        Shader shader;
        GLint uScale = -1, uAtlas = -1, uPixel = -1;
    };
    struct Run {
        int program = 0;
        size_t first = 0;  // vertex
    };
    const TextRenderer* _text = nullptr;
    Program _programs[3];
    std::vector<Run> _runs;
    GLuint _vao = 0, _vbo = 0, _atlasTex = 0;
    size_t _vboCapacity = 0;
    static constexpr size_t kNoCover = ~size_t{0};
    size_t _coverFrom = kNoCover;  // first vertex of the last opaque rectangle over the whole canvas
    std::vector<Vertex> _verts;
    float _w = 1080, _h = 1920;
    int _drawCalls = 0;
};

}  // namespace platform
