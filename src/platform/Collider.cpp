#include "platform/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"

namespace platform {
namespace {

// Separating axis test of two turned boxes: the three face axes of each and the nine edge
// pairs. A small slack on the rotation terms keeps near-parallel edges from reporting a gap
// that rounding made up.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    constexpr float kSlack = 1e-6f;
    const float ae[3] = {a.half.x, a.half.y, a.half.z}, be[3] = {b.half.x, b.half.y, b.half.z};
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R holds b's axes expressed in a's frame, so the tests below need only sums of
            // products.
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kSlack;
        }
    const Vector3 d = b.centre - a.centre;
    const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
    // On each face axis of a, the boxes are apart when the centre distance exceeds both reaches.
    // Two aligned cubes of half size 0.5 with centres 1.2 apart are separated, as 1.2 is more than
    // 0.5 + 0.5. One gap on any axis settles the answer.
    for (int i = 0; i < 3; ++i) {
        const float rb = be[0] * AbsR[i][0] + be[1] * AbsR[i][1] + be[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ae[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ae[0] * AbsR[0][j] + ae[1] * AbsR[1][j] + ae[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + be[j]) return false;
    }
    // The axis here is the cross product of edge i of a and edge j of b. For parallel edges it
    // vanishes, both sides drop to about zero, and the slack keeps that from counting as a gap.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ae[i1] * AbsR[i2][j] + ae[i2] * AbsR[i1][j];
            const float rb = be[j1] * AbsR[i][j2] + be[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereTouches(const WorldShape& sphere, const WorldShape& other) {
    const Vector3 q = other.ClosestPoint(sphere.centre);
    return (q - sphere.centre).sqrMagnitude() <= sphere.radius * sphere.radius;
}

// A turned box, and how far its bounds reach from its centre.
WorldShape MakeBox(Vector3 centre, Quaternion rotation, Vector3 half, Vector3& reach) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.centre = centre;
    const Quaternion r = rotation.normalized();
    s.axis[0] = r * Vector3{1, 0, 0};
    s.axis[1] = r * Vector3{0, 1, 0};
    s.axis[2] = r * Vector3{0, 0, 1};
    s.half = half;
    const Vector3 ax = s.axis[0] * half.x, ay = s.axis[1] * half.y, az = s.axis[2] * half.z;
    const Vector3 ext{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                      std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                      std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    s.bounds = {centre - ext, centre + ext};
    reach = ext;
    return s;
}

// The turned part of the last box made from scratch, by the numbers it was made from. The items
// of a carried stack share their carrier's turn, size and centre: when it turns, the first one
// makes the box and the others take it. The same numbers give the same bits.
struct LastBox {
    bool made = false;
    Quaternion rotation{};
    Vector3 scale{}, center{}, size{};
    Vector3 axis[3]{}, half{}, reach{}, offset{};
};
LastBox s_lastBox;

}  // namespace

WorldShape WorldShape::Box(Vector3 centre, Quaternion rotation, Vector3 half) {
    Vector3 reach;
    return MakeBox(centre, rotation, half, reach);
}

WorldShape WorldShape::Sphere(Vector3 centre, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.centre = centre;
    s.radius = radius;
    s.bounds = {centre - Vector3{radius, radius, radius}, centre + Vector3{radius, radius, radius}};
    return s;
}

Vector3 WorldShape::ClosestPoint(Vector3 p) const {
    const Vector3 d = p - centre;
    if (kind == Kind::Sphere) {
        const float len = d.magnitude();
        // A point inside is returned as it is, which also avoids dividing by zero when it lies at
        // the centre.
        return len <= radius ? p : centre + d * (radius / len);
    }
    const float h[3] = {half.x, half.y, half.z};
    Vector3 q = centre;
    // Clamps the offset along each box axis: with a half size of 1, a point 3 away along that axis
    // is pulled back to 1. Points inside come back unchanged. The half sizes must not be negative,
    // since std::clamp needs its lower bound first.
    for (int i = 0; i < 3; ++i) q += axis[i] * std::clamp(Vector3::Dot(d, axis[i]), -h[i], h[i]);
    return q;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (!a.bounds.Intersects(b.bounds)) return false;
    const bool sa = a.kind == WorldShape::Kind::Sphere, sb = b.kind == WorldShape::Kind::Sphere;
    if (sa && sb) {
        const float r = a.radius + b.radius;
        return (a.centre - b.centre).sqrMagnitude() <= r * r;
    }
    if (sa) return SphereTouches(a, b);
    if (sb) return SphereTouches(b, a);
    return BoxBox(a, b);
}

Rigidbody* Collider::FindBody() const {
    const GameObject* go = gameObject();
    _body = go->GetComponentInParent<Rigidbody>();
    _bodyVersion = go->LineageVersion();
    return _body;
}

void Collider::OnEnable() { PhysicsWorld::Register(this); }
void Collider::OnDisable() { PhysicsWorld::Unregister(this); }
Collider::~Collider() {
    if (_slot != kNoSlot) PhysicsWorld::Unregister(this);
}
void Collider::Changed() {
    if (_slot != kNoSlot) PhysicsWorld::MarkChanged(this);
}

// Here rather than in Transform.cpp: it walks the volumes' own chain.
void Transform::TellContacts() const {
    for (Collider* c = _colliders; c; c = c->_nextOnObject)
        if (!c->_pending) PhysicsWorld::MarkChanged(c);  // most are told again and again
}

Vector3 Collider::WorldCenter() const { return transform()->TransformPoint(center); }

const WorldShape& Collider::ComputeKept(uint64_t version) const {
    ComputeShape(_shape);
    _shapeVersion = version;
    _shapeCenter = center;
    _shapeSize = Size();
    _shapeStamp = ++s_lastShapeStamp;
    return _shape;
}

void BoxCollider::ComputeShape(WorldShape& shape) const {
    Vector3 pos, scale;
    Quaternion r;
    const Transform* t = transform();
    t->World(pos, r, scale);
    if (KeptFor(r, scale, size)) {
        // The sums WorldShape::Box would do, on the same numbers.
        const Vector3 c = pos + _keptOffset;
        shape.centre = c;
        shape.bounds = {c - _keptReach, c + _keptReach};
        return;
    }
    LastBox& last = s_lastBox;
    if (last.made && BitIdentical(r, last.rotation) && BitIdentical(scale, last.scale) &&
        BitIdentical(center, last.center) && BitIdentical(size, last.size)) {
        _keptOffset = last.offset;
        _keptReach = last.reach;
        WorldShape made;
        made.kind = WorldShape::Kind::Box;
        made.centre = pos + _keptOffset;
        std::copy(last.axis, last.axis + 3, made.axis);
        made.half = last.half;
        made.bounds = {made.centre - _keptReach, made.centre + _keptReach};
        shape = made;
        return;
    }
    last.rotation = r;
    last.scale = scale;
    last.center = center;
    last.size = size;
    r = t->NormalizedRotation();  // r normalised, shared with whoever asked for it this version
    const Vector3 s = Vector3::Scale(size, scale);
    _keptOffset = r * Vector3::Scale(scale, center);
    shape = MakeBox(pos + _keptOffset, r, {std::fabs(s.x) / 2, std::fabs(s.y) / 2, std::fabs(s.z) / 2},
                    _keptReach);
    std::copy(shape.axis, shape.axis + 3, last.axis);
    last.half = shape.half;
    last.reach = _keptReach;
    last.offset = _keptOffset;
    last.made = true;
}

float SphereCollider::WorldRadius() const {
    Vector3 s = transform()->lossyScale();
    // The largest axis scale wins, so the shape stays a true sphere under uneven scaling: radius
    // 0.5 at scale (1, 2, 3) becomes 1.5.
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

// WorldCenter() and WorldRadius() in one walk, their offset and radius kept while only the
// position changes.
void SphereCollider::ComputeShape(WorldShape& shape) const {
    Vector3 pos, scale;
    Quaternion r;
    const Transform* t = transform();
    t->World(pos, r, scale);
    if (!KeptFor(r, scale, {radius, 0, 0})) {
        _keptOffset = t->NormalizedRotation() * Vector3::Scale(scale, center);
        _keptReach.x = radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    }
    shape = WorldShape::Sphere(pos + _keptOffset, _keptReach.x);
}

}  // namespace platform
