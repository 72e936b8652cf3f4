#pragma once
// Contact volumes. A trigger reports when another volume starts or stops overlapping it; a
// solid volume holds up simulated bodies that come to rest on it. Boxes are treated as
// axis-aligned in the world (the shop only turns things in quarter turns).
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Rigidbody;

struct Bounds {
    Vector3 min, max;
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    Vector3 center() const { return (min + max) * 0.5f; }
};

class Collider : public Component {
  public:
    bool isTrigger = false;
    Vector3 center{};  // in the object's local frame

    // The body this volume moves with: on the object itself or on an ancestor.
    Rigidbody* attachedRigidbody() const;
    virtual Bounds WorldBounds() const = 0;
    // Whether this volume and another overlap (exact for spheres, boxes as bounds).
    bool Overlaps(const Collider& other) const;
    // The same test from bounds already computed (a sphere's bounds are its centre and radius).
    static bool Overlap(const Collider& a, const Bounds& ab, const Collider& b, const Bounds& bb);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    virtual bool IsSphere() const { return false; }
    Vector3 WorldCenter() const;
};

class BoxCollider final : public Collider {
  public:
    Vector3 size{1, 1, 1};
    Bounds WorldBounds() const override;
};

class SphereCollider final : public Collider {
  public:
    float radius = 0.5f;
    Bounds WorldBounds() const override;
    float WorldRadius() const;
    Vector3 WorldCentre() const { return WorldCenter(); }

  protected:
    bool IsSphere() const override { return true; }
};

}  // namespace platform
