#include "platform/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"

namespace platform {

Rigidbody* Collider::attachedRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { PhysicsWorld::Register(this); }
void Collider::OnDisable() { PhysicsWorld::Unregister(this); }

Vector3 Collider::WorldCenter() const { return transform()->TransformPoint(center); }

Bounds BoxCollider::WorldBounds() const {
    Vector3 pos, scale;
    Quaternion r;
    transform()->World(pos, r, scale);
    r = r.normalized();
    Vector3 s = Vector3::Scale(size, scale);
    Vector3 half{std::fabs(s.x) / 2, std::fabs(s.y) / 2, std::fabs(s.z) / 2};
    // Bounds of the turned box.
    Vector3 ax = r * Vector3{half.x, 0, 0}, ay = r * Vector3{0, half.y, 0}, az = r * Vector3{0, 0, half.z};
    Vector3 ext{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    Vector3 c = pos + r * Vector3::Scale(scale, center);
    return {c - ext, c + ext};
}

float SphereCollider::WorldRadius() const {
    Vector3 s = transform()->lossyScale();
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::WorldBounds() const {
    Vector3 c = WorldCenter();
    float r = WorldRadius();
    return {c - Vector3{r, r, r}, c + Vector3{r, r, r}};
}

bool Collider::Overlaps(const Collider& other) const {
    return Overlap(*this, WorldBounds(), other, other.WorldBounds());
}

bool Collider::Overlap(const Collider& a, const Bounds& ab, const Collider& b, const Bounds& bb) {
    if (!ab.Intersects(bb)) return false;
    const bool sa = a.IsSphere(), sb = b.IsSphere();
    if (!sa && !sb) return true;
    auto radius = [](const Bounds& x) { return (x.max.x - x.min.x) * 0.5f; };
    if (sa && sb) {
        float r = radius(ab) + radius(bb);
        return (ab.center() - bb.center()).sqrMagnitude() <= r * r;
    }
    const Bounds& sphere = sa ? ab : bb;
    const Bounds& box = sa ? bb : ab;
    Vector3 c = sphere.center();
    Vector3 closest{std::clamp(c.x, box.min.x, box.max.x), std::clamp(c.y, box.min.y, box.max.y),
                    std::clamp(c.z, box.min.z, box.max.z)};
    float r = radius(sphere);
    return (closest - c).sqrMagnitude() <= r * r;
}

}  // namespace platform
