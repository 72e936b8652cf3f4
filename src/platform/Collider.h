#pragma once
// Contact volumes. A trigger reports when another volume starts or stops overlapping it; a
// solid volume holds up simulated bodies that come to rest on it, and a solid volume without a
// body (a wall, a counter) holds walking characters back. Boxes are tested as they are turned:
// the world-aligned bounds only serve to reject far pairs cheaply.
#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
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

// A volume as it stands in the world: a turned box or a sphere, with its bounds.
struct WorldShape {
    enum class Kind : uint8_t { Box, Sphere };
    Kind kind = Kind::Box;
    Vector3 centre{};
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // a box's unit axes
    Vector3 half{};                                       // a box's half sizes along them
    float radius = 0;                                     // a sphere's
    Bounds bounds{};

    static WorldShape Box(Vector3 centre, Quaternion rotation, Vector3 half);
    static WorldShape Sphere(Vector3 centre, float radius);
    void Move(Vector3 by) {
        centre += by;
        bounds.min += by;
        bounds.max += by;
    }
    // The point of the volume closest to p (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
};

// Exact overlap, touching included; far pairs are rejected on their bounds first.
bool Overlap(const WorldShape& a, const WorldShape& b);

class Collider : public Component {
  public:
    bool isTrigger = false;
    Vector3 center{};  // in the object's local frame

    // The body this volume moves with: on the object itself or on an ancestor.
    // Asked for every volume in every step, so the kept answer is read here, inline.
    Rigidbody* attachedRigidbody() const {
        return _bodyVersion == gameObject()->LineageVersion() ? _body : FindBody();
    }
    // The volume as it stands now. Kept from the last call while neither the placement nor the
    // volume's own sizes changed: most volumes of a shop stand still.
    const WorldShape& Shape() const {
        const uint64_t version = gameObject()->transform()->WorldVersion();
        if (version == _shapeVersion && center == _shapeCenter && SizeIs(_shapeSize)) return _shape;
        return ComputeKept(version);
    }
    Bounds WorldBounds() const { return Shape().bounds; }
    // Names the shape Shape() returned last: a new number, never given before, whenever it is
    // computed again (so two equal numbers mean the very same shape, whichever volume it was).
    uint64_t ShapeStamp() const { return _shapeStamp; }
    // Whether this volume and another overlap.
    bool Overlaps(const Collider& other) const { return Overlap(Shape(), other.Shape()); }

    // The contact world learns of moves, of a volume going live or dead and of a new body on its
    // own; its centre, sizes and trigger flag are read when it is registered (set them right after
    // adding it) and when it moves. One changed later, on a volume that stands still, needs this.
    void Changed();

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

  protected:
    Vector3 WorldCenter() const;
    // Brings `shape` (the last one this volume computed) up to date.
    virtual void ComputeShape(WorldShape& shape) const = 0;
    // Boxes and spheres are the only volumes: Shape() tells them apart by a flag rather than
    // by a call through the table, as it is asked for every volume many times a step.
    explicit Collider(bool box) : _box(box) {}
    // The volume's own sizes, as they were when the kept shape was computed.
    inline bool SizeIs(const Vector3& kept) const;
    inline Vector3 Size() const;

    // What of the shape follows from the world rotation (as World() gives it), the world scale,
    // the centre and the sizes alone: a box's axes and half sizes, the reach of the bounds (a
    // sphere's world radius) and the centre's offset from the object. A move that only
    // translates keeps them, to the bit. Whether they were made from these numbers; if not,
    // they are to be made again from them.
    bool KeptFor(const Quaternion& rotation, const Vector3& scale, const Vector3& size) const {
        if (_kept && BitIdentical(rotation, _keptRotation) && BitIdentical(scale, _keptScale) &&
            BitIdentical(center, _keptCenter) && BitIdentical(size, _keptSize))
            return true;
        _keptRotation = rotation;
        _keptScale = scale;
        _keptCenter = center;
        _keptSize = size;
        _kept = true;
        return false;
    }
    mutable Vector3 _keptOffset{}, _keptReach{};

  private:
    friend class PhysicsWorld;
    friend class Transform;
    Rigidbody* FindBody() const;
    const WorldShape& ComputeKept(uint64_t version) const;

    // What the contact world's last step took of this volume, kept for the next step: a volume
    // whose shape, body and trigger flag are all as they were cannot begin or end a contact with
    // another such volume, so their pair is not tested again. The shape is the step's own copy
    // (moved along with the body when the step moved it; its stamp is then 0).
    WorldShape _stepShape{};
    uint64_t _stepStamp = 0;
    Rigidbody* _stepBody = nullptr;
    bool _stepTrigger = false;
    // Its place in the contact world's list of registered volumes, and the next volume on the
    // same object (the chain its transform tells of a change).
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    uint32_t _slot = kNoSlot;
    uint32_t _proxy = kNoSlot;  // and its number in the steps' records
    Collider* _nextOnObject = nullptr;
    bool _pending = false;  // told of a change since the last step (on its list)

    mutable Rigidbody* _body = nullptr;
    mutable uint64_t _bodyVersion = 0;  // the object's LineageVersion() it was found at
    mutable WorldShape _shape{};
    mutable uint64_t _shapeVersion = 0;  // the transform's world version it was computed at
    mutable Vector3 _shapeCenter{}, _shapeSize{};
    mutable uint64_t _shapeStamp = 0;
    mutable Quaternion _keptRotation{};
    mutable Vector3 _keptScale{}, _keptCenter{}, _keptSize{};
    mutable bool _kept = false;
    const bool _box;
    static inline uint64_t s_lastShapeStamp = 0;
};

class BoxCollider final : public Collider {
  public:
    Vector3 size{1, 1, 1};
    BoxCollider() : Collider(true) {}

  protected:
    void ComputeShape(WorldShape& shape) const override;
};

class SphereCollider final : public Collider {
  public:
    float radius = 0.5f;
    float WorldRadius() const;
    Vector3 WorldCentre() const { return WorldCenter(); }
    SphereCollider() : Collider(false) {}

  protected:
    void ComputeShape(WorldShape& shape) const override;
};

bool Collider::SizeIs(const Vector3& kept) const {
    return _box ? kept == static_cast<const BoxCollider*>(this)->size
                : kept.x == static_cast<const SphereCollider*>(this)->radius;
}
Vector3 Collider::Size() const {
    if (_box) return static_cast<const BoxCollider*>(this)->size;
    return {static_cast<const SphereCollider*>(this)->radius, 0, 0};
}

}  // namespace platform
