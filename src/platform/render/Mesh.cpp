/*
 * Generates unit-sized primitive shapes as triangle lists, then puts them on the GPU for instanced
 * drawing. Build picks the helpers for a shape, which append loose triangles with normals, and
 * Orient then fixes the winding and drops slivers. Upload welds equal corners into an indexed mesh
 * and records the vertex layout in a vertex array. Draw refills the instance buffer and issues one
 * call, so Upload has to come first, and both need a current GL context.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>

#include "platform/Math.h"

namespace platform {
namespace {

constexpr float kPi = Mathf::PI;

void Tri(std::vector<MeshVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 na, Vector3 nb, Vector3 nc) {
    out.push_back({a.x, a.y, a.z, na.x, na.y, na.z});
    out.push_back({b.x, b.y, b.z, nb.x, nb.y, nb.z});
    out.push_back({c.x, c.y, c.z, nc.x, nc.y, nc.z});
}

// The normal comes from the order of the corners, so Orient cannot correct a face passed in the
// wrong order: its normal would be wrong too. For the box's -z face, the edges (0, 1, 0) and (1,
// 1, 0) cross to (0, 0, -1), which points outward.
void FlatTri(std::vector<MeshVertex>& out, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    Tri(out, a, b, c, n, n, n);
}

void Quad(std::vector<MeshVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    FlatTri(out, a, b, c);
    FlatTri(out, a, c, d);
}

void BuildBox(std::vector<MeshVertex>& out) {
    const float h = 0.5f;
    Vector3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                    {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    Quad(out, p[0], p[3], p[2], p[1]);  // -z
    Quad(out, p[5], p[6], p[7], p[4]);  // +z
    Quad(out, p[4], p[7], p[3], p[0]);  // -x
    Quad(out, p[1], p[2], p[6], p[5]);  // +x
    Quad(out, p[3], p[7], p[6], p[2]);  // +y
    Quad(out, p[4], p[0], p[1], p[5]);  // -y
}

// A surface of revolution about y from a profile of (radius, y) points, bottom to top, with
// smooth normals from the profile's slope.
void Lathe(std::vector<MeshVertex>& out, const Vector2* profile, int n, int segments) {
    for (int i = 0; i + 1 < n; ++i) {
        Vector2 p0 = profile[i], p1 = profile[i + 1];
        // The profile must run bottom to top for the normal to point outward. The cone goes from
        // (0.5, -0.5) to (0, 0.5): slope (-0.5, 1), normal along (1, 0.5), out and slightly up.
        Vector2 slope{p1.x - p0.x, p1.y - p0.y};
        // Outward normal of the profile segment in (r, y).
        Vector2 pn = Vector2{slope.y, -slope.x}.normalized();
        for (int s = 0; s < segments; ++s) {
            float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
            Vector3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
            Vector3 v00 = d0 * p0.x + Vector3{0, p0.y, 0}, v01 = d1 * p0.x + Vector3{0, p0.y, 0};
            Vector3 v10 = d0 * p1.x + Vector3{0, p1.y, 0}, v11 = d1 * p1.x + Vector3{0, p1.y, 0};
            // Normals vary around the axis but not along a segment, so the shading is smooth
            // around and has a crease where two profile segments meet at an angle.
            Vector3 n0 = (d0 * pn.x + Vector3{0, pn.y, 0}).normalized();
            Vector3 n1 = (d1 * pn.x + Vector3{0, pn.y, 0}).normalized();
            // At the cone's tip v10 and v11 coincide; this triangle then has no area and Orient
            // drops it, leaving one triangle per segment.
            Tri(out, v00, v10, v11, n0, n0, n1);
            Tri(out, v00, v11, v01, n0, n1, n1);
        }
    }
}

// A fan around the centre. Its rim uses the same angles as Lathe, so cap and wall meet without
// gaps when both get the same segment count.
void Cap(std::vector<MeshVertex>& out, float y, float r, bool up, int segments) {
    Vector3 c{0, y, 0}, n{0, up ? 1.0f : -1.0f, 0};
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
        Vector3 v0{std::sin(a0) * r, y, std::cos(a0) * r}, v1{std::sin(a1) * r, y, std::cos(a1) * r};
        if (up)
            Tri(out, c, v0, v1, n, n, n);
        else
            Tri(out, c, v1, v0, n, n, n);
    }
}

// Smooth normals of a sphere-like lathe: the normal is the direction from the centre.
void SmoothSphere(std::vector<MeshVertex>& out, float yBottom, float yTop, float r, int rings, int segments,
                  float hemisphere) {
    // hemisphere: 0 full sphere, -1 bottom half, +1 top half (for capsules).
    float t0 = hemisphere > 0 ? 0 : -kPi / 2, t1 = hemisphere < 0 ? 0 : kPi / 2;
    // The heights only choose the centre; the size comes from r alone. A top half is centred on
    // yBottom, a bottom half on yTop.
    float cy = hemisphere > 0 ? yBottom : (hemisphere < 0 ? yTop : (yBottom + yTop) / 2);
    for (int i = 0; i < rings; ++i) {
        float a0 = t0 + (t1 - t0) * i / rings, a1 = t0 + (t1 - t0) * (i + 1) / rings;
        for (int s = 0; s < segments; ++s) {
            float b0 = 2 * kPi * s / segments, b1 = 2 * kPi * (s + 1) / segments;
            // Latitude a and longitude b to a unit vector, which serves as both the normal and the
            // offset from the centre.
            auto dir = [](float a, float b) {
                return Vector3{std::cos(a) * std::sin(b), std::sin(a), std::cos(a) * std::cos(b)};
            };
            Vector3 n00 = dir(a0, b0), n01 = dir(a0, b1), n10 = dir(a1, b0), n11 = dir(a1, b1);
            Vector3 c{0, cy, 0};
            Tri(out, c + n00 * r, c + n10 * r, c + n11 * r, n00, n10, n11);
            Tri(out, c + n00 * r, c + n11 * r, c + n01 * r, n00, n11, n01);
        }
    }
}

// Every triangle turned to face the way its corners' normals point, and the ones without area
// (the poles' slivers, the cone's tip) dropped: the builders above need not mind their winding,
// and back faces can be culled.
void Orient(std::vector<MeshVertex>& tris) {
    // Compacts in place: kept never passes i, and the three corners are copied out before anything
    // is written.
    size_t kept = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        MeshVertex a = tris[i], b = tris[i + 1], c = tris[i + 2];
        const Vector3 pa{a.px, a.py, a.pz}, pb{b.px, b.py, b.pz}, pc{c.px, c.py, c.pz};
        const Vector3 g = Vector3::Cross(pb - pa, pc - pa);
        // The cross product is twice the area long, so this drops triangles smaller than about
        // 5e-7.
        if (g.sqrMagnitude() < 1e-12f) continue;
        const Vector3 n{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
        if (Vector3::Dot(g, n) < 0) std::swap(b, c);
        tris[kept++] = a;
        tris[kept++] = b;
        tris[kept++] = c;
    }
    tris.resize(kept);
}

}  // namespace

void Mesh::Build(Shape shape, std::vector<MeshVertex>& out, int detail) {
    out.clear();
    // Shapes with a single level ignore the requested detail: a box asked for level 2 gets 0.
    detail = std::clamp(detail, 0, DetailLevels(shape) - 1);
    // Segments around and rings from pole to pole, by level of detail.
    static constexpr int kAround[kDetailLevels] = {16, 12, 8};
    // The finest sphere has 9 × 16 × 2 = 288 triangles, less 16 slivers at each pole: 256. The
    // coarsest keeps 48.
    static constexpr int kRings[kDetailLevels] = {9, 6, 4};
    static constexpr int kCapRings[kDetailLevels] = {4, 3, 2};
    constexpr int kSeg = 16;
    switch (shape) {
        case Shape::Box:
            BuildBox(out);
            break;
        case Shape::Sphere:
            SmoothSphere(out, -0.5f, 0.5f, 0.5f, kRings[detail], kAround[detail], 0);
            break;
        case Shape::Cylinder: {
            Vector2 prof[2] = {{0.5f, -0.5f}, {0.5f, 0.5f}};
            Lathe(out, prof, 2, kSeg);
            Cap(out, 0.5f, 0.5f, true, kSeg);
            Cap(out, -0.5f, 0.5f, false, kSeg);
            break;
        }
        case Shape::Capsule: {
            // Radius 0.25 caps on a straight middle, 1 high in all.
            Vector2 prof[2] = {{0.5f, -0.25f}, {0.5f, 0.25f}};
            // The wall and both caps must share one segment count, or their rims would not line
            // up.
            const int around = kAround[detail], rings = kCapRings[detail];
            Lathe(out, prof, 2, around);
            SmoothSphere(out, 0.25f, 0.25f, 0.5f, rings, around, 1);
            SmoothSphere(out, -0.25f, -0.25f, 0.5f, rings, around, -1);
            // The caps are spheres of radius 0.5 around ±0.25, squashed to reach ±0.5.
            for (MeshVertex& v : out) {
                // The top of the cap moves from 0.75 to 0.25 + 0.5 × 0.5 = 0.5. The wall's ends
                // lie exactly at ±0.25 and stay put.
                if (v.py > 0.25f) v.py = 0.25f + (v.py - 0.25f) * 0.5f;
                if (v.py < -0.25f) v.py = -0.25f + (v.py + 0.25f) * 0.5f;
            }
            break;
        }
        case Shape::Cone: {
            Vector2 prof[2] = {{0.5f, -0.5f}, {0.0f, 0.5f}};
            Lathe(out, prof, 2, kSeg);
            Cap(out, -0.5f, 0.5f, false, kSeg);
            break;
        }
        case Shape::Quad: {
            Vector3 n{0, 1, 0};
            Vector3 a{-0.5f, 0, -0.5f}, b{-0.5f, 0, 0.5f}, c{0.5f, 0, 0.5f}, d{0.5f, 0, -0.5f};
            Tri(out, a, b, c, n, n, n);
            Tri(out, a, c, d, n, n, n);
            break;
        }
        case Shape::Disc:
            Cap(out, 0, 0.5f, true, 28);
            break;
    }
    Orient(out);
}

// Zero ids are skipped, so a Mesh that was never uploaded makes no GL calls here. Otherwise the
// context must still be current.
Mesh::~Mesh() {
    if (_instanceVbo) glDeleteBuffers(1, &_instanceVbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

void Mesh::Upload(Shape shape, int detail) {
    std::vector<MeshVertex> tris;
    Build(shape, tris, detail);
    // Shared corners are shaded once: the software drivers have no vertex cache for plain arrays.
    std::vector<MeshVertex> verts;
    std::vector<uint16_t> indices;
    // Corners merge only when position and normal are exactly equal. A box therefore keeps 24
    // vertices rather than 8, since each corner has three normals.
    std::map<std::array<float, 6>, uint16_t> seen;
    for (const MeshVertex& v : tris) {
        std::array<float, 6> key{v.px, v.py, v.pz, v.nx, v.ny, v.nz};
        // The size is read before the push, so it is the index a new vertex is about to get; for a
        // known corner emplace returns the earlier one. Indices are 16-bit, which limits a shape
        // to 65536 distinct vertices.
        auto [it, fresh] = seen.emplace(key, static_cast<uint16_t>(verts.size()));
        if (fresh) verts.push_back(v);
        indices.push_back(it->second);
    }
    // Counts indices, not distinct vertices: 36 for the box.
    _vertexCount = static_cast<int>(indices.size());
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glGenBuffers(1, &_instanceVbo);
    glBindVertexArray(_vao);
    // The vertex array records this binding, so it must be bound first; Draw relies on that and
    // binds no index buffer itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    // Each attribute pointer keeps the array buffer bound when it is set, so this switch must come
    // after attributes 0 and 1 and before the instance ones.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // MeshInstance is six groups of four floats, 96 bytes: locations 2 to 5 take the model's
    // columns, 6 the colour and 7 the params. Changing the struct means changing this loop.
    for (int i = 0; i < 6; ++i) {
        GLuint loc = 2 + i;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(i * 16)));
        // Advances once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
}

void Mesh::Draw(const MeshInstance* instances, int count) {
    if (count <= 0 || !_vao) return;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(count) * static_cast<GLsizeiptr>(sizeof(MeshInstance));
    // Grows to double the need: 10 instances reserve 20, so 15 reuse the storage and 21 reserve
    // 42. The buffer keeps its id, so the attribute pointers stay valid.
    if (count > _instanceCapacity) {
        _instanceCapacity = count * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity) * sizeof(MeshInstance),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances);
    glBindVertexArray(_vao);
    glDrawElementsInstanced(GL_TRIANGLES, _vertexCount, GL_UNSIGNED_SHORT, nullptr, count);
    glBindVertexArray(0);
}

}  // namespace platform
