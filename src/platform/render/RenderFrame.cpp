#include "platform/render/RenderFrame.h"

#include <cstring>

namespace platform {

void RenderFrame::Begin(const Mat4& viewProj, float cw, float ch) {
    _viewProj = viewProj;
    _cw = cw;
    _ch = ch;
    for (auto& v : _opaque) v.clear();
    for (auto& v : _transparent) v.clear();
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
    auto& list = (c.a < 0.999f || soft > 0) ? _transparent : _opaque;
    list[static_cast<int>(shape)].push_back(inst);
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
    for (const auto& v : _opaque) n += v.size();
    for (const auto& v : _transparent) n += v.size();
    return static_cast<int>(n);
}

}  // namespace platform
