/*
 * Draws one picture per Render call from the current engine's active objects and the registered
 * painters, once Init has succeeded. Render fixes the camera matrix, lets Collect and the painters
 * fill _frame and _labels, and lays out the canvas before GL clears or draws anything. The shapes
 * then go out in batches and the canvas follows on top. All of it lands in the viewport that
 * SetFramebufferSize worked out, which ReadPixels also uses to read the result back.
 */
#include "platform/render/GlesRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/TextLabel.h"
#include "platform/Time.h"
#include "platform/render/DriverAllocations.h"
#include "platform/render/Gl.h"
#include "platform/render/ScenePainter.h"

namespace platform {
namespace {

// Sun and sky: a key light from the upper left front and a blue-to-warm ambient, with a little
// wrap so shaded sides keep their colour. Lit per vertex: the shapes are low-poly with flat
// faces, so the picture is the same, and the software rasterisers spend their time per pixel.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uLight;
out vec4 vColor;
out vec2 vLocal;
out float vSoft;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // The inverse transpose of a turned and scaled frame, without the general inverse.
    mat3 r = mat3(m);
    vec3 n = normalize(r[0] * (aNormal.x / dot(r[0], r[0])) + r[1] * (aNormal.y / dot(r[1], r[1])) +
                       r[2] * (aNormal.z / dot(r[2], r[2])));
    float d = max((dot(n, uLightDir) + 0.15) / 1.15, 0.0);
    vec3 amb = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 lit = iColor.rgb * (amb + uLight * d);
    vColor = vec4(mix(lit, iColor.rgb, iParams.x), iColor.a);
    vSoft = iParams.y;
    vLocal = aPos.xz;
    gl_Position = uViewProj * w;
}
)";

// Reads vColor alone. The vertex shader's vLocal and vSoft may stay unread, so both programs share
// kVertex.
const char* const kSolidFragment = Shader::kVertexColourFragment;

// vLocal is the position before the model matrix, so the fade stretches with the shape, and a
// distance of 0.5 from the centre counts as the rim. With vSoft 0.6, alpha is full up to 0.4 of
// the way out, half at 0.7 and zero at the rim.
const char* kSoftFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vLocal;
in float vSoft;
out vec4 outColor;
void main() {
    float a = vColor.a;
    if (vSoft > 0.0) a *= 1.0 - smoothstep(1.0 - vSoft, 1.0, length(vLocal) * 2.0);
    outColor = vec4(vColor.rgb, a);
}
)";

}  // namespace

GlesRenderer::GlesRenderer() : _frame(_canvas) {}
GlesRenderer::~GlesRenderer() = default;

bool GlesRenderer::Init(std::string& error) {
    if (!_text.Load(error)) return false;
    // Starts after the font load, which therefore stays under the leak check, and lasts until Init
    // returns.
    DriverAllocations driver;
    for (Program* p : {&_solid, &_soft}) {
        if (!p->shader.Build(kVertex, p == &_solid ? kSolidFragment : kSoftFragment, error)) return false;
        // Looked up once per program after linking. A uniform the linker dropped gives -1, which
        // glUniform calls ignore.
        p->uViewProj = p->shader.Uniform("uViewProj");
        p->uLightDir = p->shader.Uniform("uLightDir");
        p->uSky = p->shader.Uniform("uSky");
        p->uGround = p->shader.Uniform("uGround");
        p->uLight = p->shader.Uniform("uLight");
    }
    if (!_canvas.Init(&_text, error)) return false;
    // Levels beyond DetailLevels are never uploaded, so the loops in DrawShapes must keep the same
    // bound.
    for (int i = 0; i < kShapeCount; ++i)
        for (int d = 0; d < Mesh::DetailLevels(static_cast<Shape>(i)); ++d)
            _meshes[i][d].Upload(static_cast<Shape>(i), d);
    _labels.reserve(256);
    // Set last: after a failed first Init, Render and ReadPixels still do nothing.
    _ready = true;
    return true;
}

// The clamps to 1 keep the divisions here and in Render valid for a minimised window. At 9:16, a
// 1920 × 1080 framebuffer gives a picture 608 × 1080 at x 656. A change to aspect takes effect
// only at the next call.
void GlesRenderer::SetFramebufferSize(int w, int h) {
    _fbW = std::max(1, w);
    _fbH = std::max(1, h);
    // Fit the picture's aspect inside, centred.
    if (static_cast<float>(_fbW) / _fbH > aspect) {
        _vh = _fbH;
        _vw = std::max(1, static_cast<int>(std::lround(_fbH * aspect)));
    } else {
        _vw = _fbW;
        _vh = std::max(1, static_cast<int>(std::lround(_fbW / aspect)));
    }
    _vx = (_fbW - _vw) / 2;
    _vy = (_fbH - _vh) / 2;
}

// Null and repeated painters are ignored. The pointer is not owned, so a painter must be removed
// before it is destroyed.
void GlesRenderer::AddPainter(ScenePainter* p) {
    if (p && std::find(_painters.begin(), _painters.end(), p) == _painters.end()) _painters.push_back(p);
}

// An unknown painter is a no-op. Neither this nor AddPainter may be called from a painter's
// callback, since Render is iterating over the list then.
void GlesRenderer::RemovePainter(ScenePainter* p) {
    _painters.erase(std::remove(_painters.begin(), _painters.end(), p), _painters.end());
}

void GlesRenderer::Collect() {
    // Cleared before the engine check, so labels of an engine that is gone are not drawn. The
    // pointers are meant for this frame only.
    _labels.clear();
    Engine* e = Engine::Current();
    if (!e) return;
    e->ForEachObject([&](GameObject* o) {
        if (!o->activeInHierarchy()) return;
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) {
                const Transform* t = o->transform();
                // The right-hand factor applies first: the renderer's own offset, turn and size,
                // then the object's transform.
                Mat4 model = Mat4::TRS(t->position(), t->rotation(), t->lossyScale()) *
                             Mat4::TRS(mr->Offset, mr->Rotation, mr->Size);
                _frame.Add(mr->Shape, model, mr->Color, mr->Unlit ? 1.0f : 0.0f);
                if (mr->CastsShadow) {
                    Vector3 p = t->TransformPoint(mr->Offset);
                    Vector3 s = Vector3::Scale(t->lossyScale(), mr->Size);
                    // The blob lies at y = 0 whatever the object's height. A shape 2 wide and 1
                    // deep gets radius 1.
                    _frame.Shadow({p.x, 0, p.z}, std::max(s.x, s.z) * 0.5f);
                }
            } else if (auto* label = dynamic_cast<TextLabel*>(c.get())) {
                if (!label->Text.empty()) _labels.push_back(label);
            }
        }
    });
}

void GlesRenderer::UseProgram(const Program& p, const Mat4& viewProj) const {
    // glUniform calls write to the program in use, so this comes first, and each program needs its
    // own set.
    p.shader.Use();
    glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, viewProj.m);
    // Points towards the light and has unit length, because the shader takes its dot product with
    // the normal as a cosine. A face pointing straight up gets d of about 0.84.
    const Vector3 light = Vector3{-0.45f, 1.0f, -0.55f}.normalized();
    glUniform3f(p.uLightDir, light.x, light.y, light.z);
    glUniform3f(p.uSky, 0.62f, 0.66f, 0.74f);
    glUniform3f(p.uGround, 0.42f, 0.38f, 0.36f);
    glUniform3f(p.uLight, 0.52f, 0.5f, 0.46f);
}

void GlesRenderer::DrawShapes(const Mat4& viewProj) {
    // The driver compiles shader variants on first use and caches them for the process.
    DriverAllocations driver;
    UseProgram(_solid, viewProj);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Back faces of the closed shapes are never seen: culled, the rasteriser sets up half the
    // triangles. The engine's space is left-handed, so outward faces are clockwise on the screen.
    glCullFace(GL_BACK);
    auto draw = [&](int shape, int detail, const std::vector<MeshInstance>& list) {
        // Empty batches cost no call and are not counted.
        if (list.empty()) return;
        if (Mesh::Closed(static_cast<Shape>(shape)))
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        _meshes[shape][detail].Draw(list.data(), static_cast<int>(list.size()));
        ++_stats.drawCalls;
    };
    glFrontFace(GL_CW);
    for (int i = 0; i < kShapeCount; ++i)
        for (int d = 0; d < Mesh::DetailLevels(static_cast<Shape>(i)); ++d)
            draw(i, d, _frame.Opaque(static_cast<Shape>(i), d));
    // A negative determinant reverses the winding, so the front face is swapped for these.
    // RenderFrame sorts only closed shapes in here, without levels of detail, hence level 0.
    glFrontFace(GL_CCW);
    for (int i = 0; i < kShapeCount; ++i) draw(i, 0, _frame.Mirrored(static_cast<Shape>(i)));
    glDisable(GL_CULL_FACE);
    // See-through shapes (shadows, glows) over the solid scene, without hiding one another.
    glEnable(GL_BLEND);
    // The separate alpha factors keep an opaque target opaque: a shadow of 0.25 gives 0.25 + 0.75
    // = 1, where the colour factors would leave 0.8125.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    UseProgram(_soft, viewProj);
    for (int i = 0; i < kShapeCount; ++i) {
        const auto& list = _frame.Transparent(static_cast<Shape>(i));
        if (list.empty()) continue;
        _meshes[i][0].Draw(list.data(), static_cast<int>(list.size()));
        ++_stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

void GlesRenderer::DrawLabels() {
    for (TextLabel* l : _labels) {
        Vector3 at = l->transform()->position() + l->Offset;
        Vector2 p;
        // Points behind the camera have no place on the canvas.
        if (!_frame.WorldToCanvas(at, p)) continue;
        const float size = l->Height * _frame.CanvasPerWorld(at) * 1.35f;
        // Also drops a size of 0, which CanvasPerWorld returns when it cannot project its points.
        if (size < 4) continue;
        TextStyle st;
        st.size = size;
        st.color = l->Color;
        st.font = l->Bold ? FontStyle::Bold : FontStyle::Regular;
        st.outline = l->Outline;
        st.outlineWidth = l->Outline.a > 0 ? size * 0.09f : 0;
        if (l->Background.a > 0) {
            // Measured with the same size and font as the text below. At size 40, a text 100 wide
            // gets a plate 132 × 50, drawn first so that the text lies over it.
            const float w = _canvas.MeasureText(l->Text, size, st.font) + size * 0.8f;
            _canvas.RoundRect(p, {w, size * 1.25f}, size * 0.5f, l->Background);
        }
        _canvas.Text(l->Text, p, st);
    }
}

void GlesRenderer::Render() {
    if (!_ready) return;
    _stats = {};
    _rig.Update(Time::deltaTime());
    // Taken from the rounded viewport rather than from aspect, so the projection matches the
    // pixels really drawn to.
    const float vAspect = static_cast<float>(_vw) / static_cast<float>(_vh);
    const Mat4 viewProj = _rig.Projection(vAspect) * _rig.View();
    const float ch = canvasHeight();
    _frame.Begin(viewProj, kCanvasWidth, ch, static_cast<float>(_vw) / kCanvasWidth);
    Collect();
    for (ScenePainter* p : _painters) p->PaintWorld(_frame);

    // The canvas is laid out first: a full-screen cover on it hides the scene, which is then
    // not drawn.
    _canvas.Begin(kCanvasWidth, ch);
    // Before the overlays, so the painters' 2-D drawing lies over the labels.
    DrawLabels();
    for (ScenePainter* p : _painters) p->PaintOverlay(_frame);
    _stats.canvasVertices = static_cast<int>(_canvas.vertexCount());
    // Asked only once the labels and all overlays are in, since any of them may add the cover.
    const bool covered = _canvas.covered();

    // A clear obeys the scissor too, and the bars lie outside the picture's rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);  // the canvas leaves depth writes off, and a clear obeys the mask
    // The bars, when the picture leaves any: every full-screen clear is a pass over the pixels.
    if (_vx != 0 || _vy != 0 || _vw != _fbW || _vh != _fbH) {
        glViewport(0, 0, _fbW, _fbH);
        glClearColor(letterbox.r, letterbox.g, letterbox.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_SCISSOR_TEST);
    // The viewport does not limit a clear; the scissor does, and so keeps the background colour
    // off the bars.
    glScissor(_vx, _vy, _vw, _vh);
    glViewport(_vx, _vy, _vw, _vh);
    if (!covered) {
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawShapes(viewProj);
    }
    _canvas.End(_vx, _vy, _vw, _vh);
    _stats.drawCalls += _canvas.drawCalls();
    // Counts what was collected, even when a cover kept the shapes from being drawn.
    _stats.instances = _frame.InstanceCount();
    glDisable(GL_SCISSOR_TEST);
}

// Reads the framebuffer bound at the time of the call, so the target that was rendered to must
// still be bound.
bool GlesRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height, bool withBars) const {
    if (!_ready) return false;
    DriverAllocations driver;
    const int x = withBars ? 0 : _vx, y0 = withBars ? 0 : _vy;
    width = withBars ? _fbW : _vw;
    height = withBars ? _fbH : _vh;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run bottom first.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends inwards. With height 5, rows 0 and 4, then 1 and 3 change places,
    // and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + y * row;
        uint8_t* b = rgba.data() + (height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    // GL keeps an error until it is asked for, so false can also stem from an earlier call.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace platform
