#pragma once
// The OpenGL ES 3 renderer. Each frame it looks through the camera rig, draws every active
// MeshRenderer and whatever the scene painters add as instanced primitive shapes (one draw
// call per shape kind and level of detail, solid then see-through), then the canvas: world text
// labels, then the painters' 2-D drawing, one call per run of flat quads, text or shapes. An
// opaque cover over the whole canvas hides the shapes, and they are not drawn. The game keeps the portrait
// aspect of the canvas: the picture is fitted into the framebuffer with bars beside or above it. Needs a
// current GL context from Init on.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CameraRig.h"
#include "platform/Color.h"
#include "platform/Renderer.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Shader.h"
#include "platform/render/TextRenderer.h"

namespace platform {

class ScenePainter;
class TextLabel;

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int canvasVertices = 0;
};

class GlesRenderer final : public Renderer {
  public:
    GlesRenderer();
    ~GlesRenderer() override;

    // Shaders, shapes and the fonts. False with one message.
    bool Init(std::string& error);

    // The framebuffer in pixels; the picture keeps `aspect` (width / height) inside it.
    void SetFramebufferSize(int width, int height);
    float aspect = 9.0f / 16.0f;
    // The picture's aspect for a framebuffer of w × h: its own up to the reference 9:16; a wider
    // one (a landscape window) shows the portrait picture with bars beside it.
    static float PortraitAspect(int w, int h) {
        const float own = static_cast<float>(w > 0 ? w : 1) / static_cast<float>(h > 0 ? h : 1);
        return own < 9.0f / 16.0f ? own : 9.0f / 16.0f;
    }
    // Where the picture sits in the framebuffer (pixels, origin bottom-left).
    int viewportX() const { return _vx; }
    int viewportY() const { return _vy; }
    int viewportWidth() const { return _vw; }
    int viewportHeight() const { return _vh; }
    // The canvas is 1080 wide and as high as the picture's aspect asks.
    static constexpr float kCanvasWidth = 1080;
    float canvasHeight() const {
        return kCanvasWidth * static_cast<float>(_vh) / static_cast<float>(_vw > 0 ? _vw : 1);
    }

    Color background = Color::Hex(0x9fd3c7);
    Color letterbox = Color::Hex(0x1d2433);

    void AddPainter(ScenePainter* painter);
    void RemovePainter(ScenePainter* painter);
    CameraRig& camera() { return _rig; }
    const TextRenderer& text() const { return _text; }

    void Render() override;
    const RenderStats& stats() const { return _stats; }

    // The picture of the last frame, rows top first, RGBA; with the bars, the whole framebuffer
    // as a window shows it.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height, bool withBars = false) const;

  private:
    void Collect();
    void DrawShapes(const Mat4& viewProj);
    void DrawLabels();

    TextRenderer _text;
    Canvas2D _canvas;
    RenderFrame _frame;
    CameraRig _rig;
    // Solid shapes, and see-through ones with soft-edged discs: a pixel of a solid shape never
    // pays for the soft edge.
    struct Program {
        Shader shader;
        GLint uViewProj = -1, uLightDir = -1, uSky = -1, uGround = -1, uLight = -1;
    };
    void UseProgram(const Program& p, const Mat4& viewProj) const;
    Program _solid, _soft;
    Mesh _meshes[kShapeCount][Mesh::kDetailLevels];
    std::vector<ScenePainter*> _painters;
    std::vector<TextLabel*> _labels;
    RenderStats _stats;
    int _fbW = 540, _fbH = 960;
    int _vx = 0, _vy = 0, _vw = 540, _vh = 960;
    bool _ready = false;
};

}  // namespace platform
