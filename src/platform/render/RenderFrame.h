#pragma once
// What one frame will draw, filled by the renderer and the scene painters: instances of the
// primitive shapes (opaque and see-through, batched per shape) and the 2-D canvas on top. It
// also maps world points to the canvas. Its lists keep their capacity, so a steady scene
// allocates nothing from frame to frame.
#include <vector>

#include "platform/Color.h"
#include "platform/Mat4.h"
#include "platform/Math.h"
#include "platform/Shape.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Mesh.h"

namespace platform {

class RenderFrame {
  public:
    explicit RenderFrame(Canvas2D& canvas) : _canvas(canvas) {}

    // Starts a frame seen through viewProj on a canvas of the given size, shown at this many
    // pixels per canvas unit (it picks the shapes' levels of detail).
    void Begin(const Mat4& viewProj, float canvasWidth, float canvasHeight, float pixelsPerUnit = 1);

    void Add(Shape shape, const Mat4& model, Color c, float unlit = 0, float soft = 0);
    // A shape of `size` centred at pos, turned by rot.
    void Add(Shape shape, Vector3 pos, Quaternion rot, Vector3 size, Color c);
    // A soft dark blob on the floor (y of the point) under something of this radius.
    void Shadow(Vector3 groundPoint, float radius, float strength = 0.25f);

    Canvas2D& canvas() { return _canvas; }
    // The canvas point of a world point; false when it is behind the camera.
    bool WorldToCanvas(Vector3 world, Vector2& out) const;
    // Canvas units per world unit at a world point (for world-sized text).
    float CanvasPerWorld(Vector3 world) const;
    const Mat4& viewProj() const { return _viewProj; }

    // Solid shapes by level of detail (Mesh::DetailLevels), chosen by their size on the screen.
    const std::vector<MeshInstance>& Opaque(Shape s, int detail = 0) const {
        return _opaque[static_cast<int>(s)][detail];
    }
    // Solid shapes in a mirrored frame: their faces wind the other way round.
    const std::vector<MeshInstance>& Mirrored(Shape s) const { return _mirrored[static_cast<int>(s)]; }
    const std::vector<MeshInstance>& Transparent(Shape s) const { return _transparent[static_cast<int>(s)]; }
    int InstanceCount() const;

    // Across the screen in pixels of a unit shape drawn with this model frame: the longest of
    // its axes.
    float ScreenSize(const Mat4& model) const;
    // The level of detail a shape of this screen size is drawn with.
    static int DetailFor(Shape s, float pixels);

  private:
    Canvas2D& _canvas;
    Mat4 _viewProj;
    float _cw = 1080, _ch = 1920, _pixelsPerUnit = 1;
    std::vector<MeshInstance> _opaque[kShapeCount][Mesh::kDetailLevels];
    std::vector<MeshInstance> _mirrored[kShapeCount];
    std::vector<MeshInstance> _transparent[kShapeCount];
};

}  // namespace platform
