#include "platform/render/RenderFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

void RenderFrame::Begin(const Mat4& viewProj, float cw, float ch, float pixelsPerUnit) {
    _viewProj = viewProj;
    _cw = cw;
    _ch = ch;
    _pixelsPerUnit = pixelsPerUnit;
    for (auto& levels : _opaque)
        for (auto& v : levels) v.clear();
    for (auto& v : _mirrored) v.clear();
    for (auto& v : _transparent) v.clear();
}

float RenderFrame::ScreenSize(const Mat4& m) const {
    const Mat4& vp = _viewProj;
    const Vector3 c{m.m[12], m.m[13], m.m[14]};
    const float w = vp.at(3, 0) * c.x + vp.at(3, 1) * c.y + vp.at(3, 2) * c.z + vp.at(3, 3);
    if (w <= 1e-6f) return 0;
    // Each axis of the frame through the view (the divide's own change across the shape is
    // small beside its size), in canvas units, then in pixels.
    float longest = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float* a = &m.m[axis * 4];
        const float x = (vp.at(0, 0) * a[0] + vp.at(0, 1) * a[1] + vp.at(0, 2) * a[2]) * 0.5f * _cw;
        const float y = (vp.at(1, 0) * a[0] + vp.at(1, 1) * a[1] + vp.at(1, 2) * a[2]) * 0.5f * _ch;
        longest = std::max(longest, x * x + y * y);
    }
    return std::sqrt(longest) / w * _pixelsPerUnit;
}

int RenderFrame::DetailFor(Shape s, float pixels) {
    if (Mesh::DetailLevels(s) < 3) return 0;
    // Below these sizes the coarser facets cannot be told apart from the finer ones.
    return pixels < 14 ? 2 : pixels < 40 ? 1 : 0;
}

void RenderFrame::Add(Shape shape, const Mat4& model, Color c, float unlit, float soft) {
    MeshInstance inst;
    std::memcpy(inst.model, model.m, sizeof inst.model);
    inst.color[0] = c.r;
    inst.color[1] = c.g;
    inst.color[2] = c.b;
    inst.color[3] = c.a;
    inst.params[0] = unlit;
    inst.params[1] = soft;
    inst.params[2] = 0;
    inst.params[3] = 0;
    const int k = static_cast<int>(shape);
    if (c.a < 0.999f || soft > 0) {
        _transparent[k].push_back(inst);
        return;
    }
    const float* m = model.m;
    const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                      m[8] * (m[1] * m[6] - m[5] * m[2]);
    if (det < 0 && Mesh::Closed(shape)) {
        _mirrored[k].push_back(inst);
        return;
    }
    const int detail = Mesh::DetailLevels(shape) > 1 ? DetailFor(shape, ScreenSize(model)) : 0;
    _opaque[k][detail].push_back(inst);
}

void RenderFrame::Add(Shape shape, Vector3 pos, Quaternion rot, Vector3 size, Color c) {
    Add(shape, Mat4::TRS(pos, rot, size), c);
}

void RenderFrame::Shadow(Vector3 p, float radius, float strength) {
    // Lifted a little so it never fights with the floor.
    Add(Shape::Disc,
        Mat4::TRS({p.x, p.y + 0.012f, p.z}, Quaternion::identity(), {radius * 2.2f, 1, radius * 2.2f}),
        Color{0.05f, 0.05f, 0.12f, strength}, 1, 0.6f);
}

bool RenderFrame::WorldToCanvas(Vector3 world, Vector2& out) const {
    float v[4];
    _viewProj.Transform4(world, v);
    if (v[3] <= 1e-6f) return false;
    out = {(v[0] / v[3] * 0.5f + 0.5f) * _cw, (v[1] / v[3] * 0.5f + 0.5f) * _ch};
    return true;
}

float RenderFrame::CanvasPerWorld(Vector3 world) const {
    // The canvas length of a world unit along x at the point; the shop's cameras never roll.
    Vector2 a, b;
    if (!WorldToCanvas(world, a) || !WorldToCanvas(world + Vector3{1, 0, 0}, b)) return 0;
    return (b - a).magnitude();
}

int RenderFrame::InstanceCount() const {
    size_t n = 0;
    for (const auto& levels : _opaque)
        for (const auto& v : levels) n += v.size();
    for (const auto& v : _mirrored) n += v.size();
    for (const auto& v : _transparent) n += v.size();
    return static_cast<int>(n);
}

}  // namespace platform
