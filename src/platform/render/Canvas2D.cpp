/*
 * Collects a frame's 2-D drawing as plain vertices in memory and hands them to OpenGL in one
 * upload. Init runs once with a GL context; each frame is then Begin, the drawing calls, and End.
 * Every drawing call ends in six vertices a quad, and NoteRun starts a new run whenever the shader
 * program changes, which keeps the submission order. Shapes and text are not tessellated: the quad
 * carries parameters and the fragment shader works out the edge. Since nothing before End touches
 * the GPU, the layout can be built and read without one.
 */
#include "platform/render/Canvas2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/DriverAllocations.h"

namespace platform {
namespace {

// Shared by all three programs, so one vertex layout serves every run. uScale is 2 / canvas size:
// on a canvas 1080 wide, x = 540 gives 540 * 2 / 1080 - 1 = 0, the middle of the clip space.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = vec4(aPos * uScale - 1.0, 0.0, 1.0);
}
)";

// Three programs, so that no pixel pays for a shape it is not part of (a software rasteriser
// runs every branch of a shader for every pixel): flat quads; text (p.y: edge of the distance
// field, p.z: extra softness, p.w: distance-field units per canvas unit); and shapes, whose uv
// is the point in their own frame, so a turned quad turns the shape with it: 2 rounded
// rectangle (p.yz: half size, p.w: radius), 3 ring (p.y: outer radius, p.z: inner radius),
// 4 triangle pointing up (p.yz: half size). uPixel is one pixel in canvas units, the width of
// the smoothed edges.
const char* const kFlatFragment = Shader::kVertexColourFragment;

// The field grows towards the inside of a letter, so a lower edge value (p.y) makes the letter
// fatter. The floor of 0.01 keeps the two smoothstep limits apart, as the result is undefined when
// they are equal.
const char* kTextFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uAtlas;
uniform float uPixel;
out vec4 outColor;
void main() {
    float d = texture(uAtlas, vUv).r;
    float w = max(vParams.w * uPixel * 0.7, 0.01) + vParams.z;
    float a = smoothstep(vParams.y - w, vParams.y + w, d);
    outColor = vec4(vColor.rgb, vColor.a * a);
    if (outColor.a <= 0.003) discard;
}
)";

// dist is negative inside a shape, zero on its edge and positive outside. For a rectangle of half
// size 50 x 20 with radius 10, the point (50, 0) gives q = (10, -10) and dist = 10 + 0 - 10 = 0.
// In the triangle, abs folds the two slanted sides into one, and n is the normal of that side,
// measured from the tip.
const char* kShapeFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform float uPixel;
out vec4 outColor;
void main() {
    float mode = vParams.x;
    float dist;
    if (mode < 2.5) {
        vec2 q = abs(vUv) - vParams.yz + vParams.w;
        dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.w;
    } else if (mode < 3.5) {
        float r = length(vUv);
        dist = max(r - vParams.y, vParams.z - r);
    } else {
        vec2 h = vParams.yz;
        vec2 n = normalize(vec2(2.0 * h.y, h.x));
        dist = max(-h.y - vUv.y, dot(vec2(abs(vUv.x), vUv.y - h.y), n));
    }
    float a = 1.0 - smoothstep(-uPixel * 0.5, uPixel * 0.5, dist);
    outColor = vec4(vColor.rgb, vColor.a * a);
    if (outColor.a <= 0.003) discard;
}
)";

// Modes are whole numbers kept in a float, so the limits lie half way between them: 0 is flat, 1
// is text, and 2, 3 and 4 share the shape program.
int ProgramOf(float mode) { return mode < 0.5f ? 0 : mode < 1.5f ? 1 : 2; }

// Clamped first, because a value outside [0, 1] would not fit the byte. 0.5 becomes 127.5 and
// rounds to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// The GL context must still be current if Init got as far as creating objects. A canvas used for
// layout alone has zero handles and makes no GL call here.
Canvas2D::~Canvas2D() {
    if (_atlasTex) glDeleteTextures(1, &_atlasTex);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool Canvas2D::Init(const TextRenderer* text, std::string& error) {
    DriverAllocations driver;
    _text = text;
    const char* fragments[3] = {kFlatFragment, kTextFragment, kShapeFragment};
    for (int i = 0; i < 3; ++i) {
        Program& p = _programs[i];
        if (!p.shader.Build(kVertex, fragments[i], error)) return false;
        p.uScale = p.shader.Uniform("uScale");
        p.uAtlas = p.shader.Uniform("uAtlas");
        p.uPixel = p.shader.Uniform("uPixel");
    }
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The indices 0 to 3 must match the layout locations in kVertex, and the offsets follow
    // Vertex, so a change to one needs the others changed too.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised, so the bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, p)));
    glBindVertexArray(0);

    glGenTextures(1, &_atlasTex);
    glBindTexture(GL_TEXTURE_2D, _atlasTex);
    // The atlas has one byte a pixel. With the default alignment of 4, GL would expect padding
    // after each row whose width is not a multiple of 4 and would skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool hasAtlas = text && text->IsLoaded();
    const uint8_t blank = 0;
    // Without a loaded font a single zero pixel stands in, so the sampler still has a complete
    // texture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, hasAtlas ? text->AtlasWidth() : 1,
                 hasAtlas ? text->AtlasHeight() : 1, 0, GL_RED, GL_UNSIGNED_BYTE,
                 hasAtlas ? text->AtlasPixels().data() : &blank);
    // No mipmaps are uploaded, and the default minifying filter needs them, so the filter has to
    // be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _verts.reserve(8192);
    _runs.reserve(256);
    return true;
}

void Canvas2D::Begin(float width, float height) {
    _w = width;
    _h = height;
    _verts.clear();
    _runs.clear();
    _drawCalls = 0;
    _coverFrom = kNoCover;
}

// Must be called before the quad's vertices are added, since the run starts at the current vertex
// count. A flat rectangle, a rounded one, a ring and then text give runs starting at 0, 6 and 18:
// the ring joins the rounded rectangle's run.
void Canvas2D::NoteRun(float mode) {
    const int program = ProgramOf(mode);
    if (_runs.empty() || _runs.back().program != program) _runs.push_back({program, _verts.size()});
}

void Canvas2D::PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                        Color c, const float p[4]) {
    Vertex base{};
    base.rgba[0] = Byte(c.r);
    base.rgba[1] = Byte(c.g);
    base.rgba[2] = Byte(c.b);
    base.rgba[3] = Byte(c.a);
    for (int i = 0; i < 4; ++i) base.p[i] = p[i];
    NoteRun(p[0]);
    auto v = [&](float x, float y, float u, float w) {
        Vertex r = base;
        r.x = x;
        r.y = y;
        r.u = u;
        r.v = w;
        _verts.push_back(r);
    };
    // Two triangles; no index buffer keeps the batch a plain array.
    v(x0, y0, u0, v0);
    v(x1, y0, u1, v0);
    v(x1, y1, u1, v1);
    v(x0, y0, u0, v0);
    v(x1, y1, u1, v1);
    v(x0, y1, u0, v1);
}

void Canvas2D::Rect(float x, float y, float w, float h, Color c) {
    const float p[4] = {0, 0, 0, 0};
    // Noted before PushQuad, so that the index is this rectangle's own first vertex. An alpha
    // below 1 never counts as a cover, because what lies beneath would show through.
    if (c.a >= 1.0f && x <= 0 && y <= 0 && x + w >= _w && y + h >= _h) _coverFrom = _verts.size();
    PushQuad(x, y, x + w, y + h, 0, 0, 0, 0, c, p);
}

// The uv handed to the shader is the unturned offset from the centre, while only the position is
// turned. The pad enlarges the quad but not the parameters, so the shape keeps its size.
void Canvas2D::Shape(Vector2 centre, Vector2 half, float pad, Color c, float mode, float a, float b, float cc,
                     float degrees) {
    const float p[4] = {mode, a, b, cc};
    // A pixel of margin so the smoothed edge is not clipped by the quad.
    const float hx = half.x + pad, hy = half.y + pad;
    if (degrees == 0) {
        PushQuad(centre.x - hx, centre.y - hy, centre.x + hx, centre.y + hy, -hx, -hy, hx, hy, c, p);
        return;
    }
    const float rad = degrees * 0.017453292519943295f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    Vertex base{};
    base.rgba[0] = Byte(c.r);
    base.rgba[1] = Byte(c.g);
    base.rgba[2] = Byte(c.b);
    base.rgba[3] = Byte(c.a);
    for (int i = 0; i < 4; ++i) base.p[i] = p[i];
    NoteRun(p[0]);
    // Anticlockwise with y up: at 90 degrees the offset (1, 0) lands at (0, 1).
    auto v = [&](float u, float w) {
        Vertex r = base;
        r.x = centre.x + u * cs - w * sn;
        r.y = centre.y + u * sn + w * cs;
        r.u = u;
        r.v = w;
        _verts.push_back(r);
    };
    v(-hx, -hy);
    v(hx, -hy);
    v(hx, hy);
    v(-hx, -hy);
    v(hx, hy);
    v(-hx, hy);
}

void Canvas2D::RoundRect(Vector2 centre, Vector2 size, float radius, Color c) {
    RoundRect(centre, size, radius, c, 0);
}

void Canvas2D::RoundRect(Vector2 centre, Vector2 size, float radius, Color c, float degrees) {
    // A square-cornered, unturned one needs no shape at all.
    if (radius < 0.5f && degrees == 0) {
        Rect(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y, c);
        return;
    }
    Vector2 half = size * 0.5f;
    // A larger radius than half the shorter side would break the distance formula: a size of 100 x
    // 40 with radius 30 is drawn with 20.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Shape(centre, half, 2, c, 2, half.x, half.y, radius, degrees);
}

void Canvas2D::Triangle(Vector2 centre, Vector2 size, Color c, float degrees) {
    const Vector2 half = size * 0.5f;
    Shape(centre, half, 2, c, 4, half.x, half.y, 0, degrees);
}

// With an inner radius of -1 the hole's term is -1 - r, which stays negative everywhere, so no
// hole is cut.
void Canvas2D::Circle(Vector2 centre, float radius, Color c) { Ring(centre, radius, -1, c); }

void Canvas2D::Ring(Vector2 centre, float outer, float inner, Color c) {
    Shape(centre, {outer, outer}, 2, c, 3, outer, inner, 0);
}

float Canvas2D::MeasureText(std::string_view s, float size, FontStyle font) const {
    return _text ? _text->Measure(s, size, font) : 0.0f;
}

// Uses _text unchecked; Text makes sure it is loaded before calling. The last parameter shrinks as
// the letters grow, so twice the size halves it and the smoothed edge keeps its width in pixels.
void Canvas2D::GlyphRun(std::string_view s, float x, float baseline, float size, FontStyle f, Color c,
                        float edge, float soft) {
    // Distance-field units per canvas unit at this size, for the edge's smoothing.
    const float p[4] = {1, edge, soft,
                        static_cast<float>(TextRenderer::kOnEdge) / TextRenderer::kPadding / 255.0f *
                            TextRenderer::kBakeSize / std::max(size, 1e-3f)};
    _text->Layout(s, x, baseline, size, f, [&](const GlyphQuad& q) {
        PushQuad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, c, p);
    });
}

// Up to three passes over the same layout, back to front: shadow, outline, fill. A text 200 wide
// at x = 500 starts at 400 when centred and at 300 when aligned right.
void Canvas2D::Text(std::string_view s, Vector2 at, const TextStyle& st) {
    if (!_text || !_text->IsLoaded() || s.empty()) return;
    const float w = _text->Measure(s, st.size, st.font);
    float x = at.x;
    if (st.align == TextAlign::Center) x -= w * 0.5f;
    if (st.align == TextAlign::Right) x -= w;
    const float baseline = at.y - _text->CapHeight(st.size, st.font) * 0.5f;
    if (st.shadow.a > 0)
        GlyphRun(s, x, baseline - st.size * 0.06f, st.size, st.font, st.shadow, 0.35f, 0.12f);
    if (st.outline.a > 0 && st.outlineWidth > 0)
        GlyphRun(s, x, baseline, st.size, st.font, st.outline,
                 TextRenderer::OutlineEdge(st.outlineWidth, st.size), 0);
    GlyphRun(s, x, baseline, st.size, st.font, st.color, 0.5f, 0);
}

void Canvas2D::End(int vx, int vy, int vw, int vh) {
    // Without a vertex array Init has not completed its set-up, so a layout-only canvas may call
    // End and nothing is drawn.
    if (_verts.empty() || !_vao) return;
    DriverAllocations driver;
    glViewport(vx, vy, vw, vh);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a + 1 * (1 - a) = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlasTex);
    // Canvas units per pixel: 1080 units over 540 pixels give 2.
    const float pixel = vw > 0 ? _w / static_cast<float>(vw) : 1.0f;
    for (Program& p : _programs) {
        p.shader.Use();
        glUniform2f(p.uScale, 2.0f / _w, 2.0f / _h);
        if (p.uAtlas >= 0) glUniform1i(p.uAtlas, 0);
        if (p.uPixel >= 0) glUniform1f(p.uPixel, pixel);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const size_t bytes = _verts.size() * sizeof(Vertex);
    // Grows to twice the need, so a slowly growing frame does not reallocate each time; it never
    // shrinks.
    if (bytes > _vboCapacity) {
        _vboCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _verts.data());
    glBindVertexArray(_vao);
    const size_t from = covered() ? _coverFrom : 0;
    for (size_t i = 0; i < _runs.size(); ++i) {
        const size_t end = i + 1 < _runs.size() ? _runs[i + 1].first : _verts.size();
        // A cover may begin inside a run: with a run of 0 to 30 and a cover from 12, only 12 to 30
        // is drawn.
        const size_t first = std::max(_runs[i].first, from);
        if (end <= first) continue;  // all of it under the cover
        _programs[_runs[i].program].shader.Use();
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(end - first));
        ++_drawCalls;
    }
    glBindVertexArray(0);
}

}  // namespace platform
