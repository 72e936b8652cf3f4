#pragma once
// Placement of a GameObject: local position, rotation and scale relative to the parent; world
// values are computed through the parent chain.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace platform {

class GameObject;
class Collider;

class Transform final : public Object {
  public:
    using ChildList = std::vector<Transform*, PoolAllocator<Transform*>>;
    explicit Transform(GameObject* owner) : _gameObject(owner) {}

    GameObject* gameObject() const { return _gameObject; }
    Transform* parent() const { return _parent; }
    Transform* root();
    // Keeps the world placement by default, as re-parenting in the editor does.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    size_t childCount() const { return _children.size(); }
    Transform* GetChild(size_t i) const { return i < _children.size() ? _children[i] : nullptr; }
    const ChildList& children() const { return _children; }
    size_t GetSiblingIndex() const;
    void SetAsLastSibling();
    // Direct child by name, or a path "a/b/c".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    // A setter that leaves the value as it was, to the bit, changes nothing: the subtree stays
    // as it was marked and every placement kept from it stays good (a model held straight, a
    // turn to where it already looks, a step that rounds to nothing, frame after frame).
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { SetLocalPos(p); }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) { SetLocalTurn(_localRotation, q.normalized()); }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { SetLocalTurn(_localScale, s); }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalTurn(_localRotation, Quaternion::Euler(e)); }

    // Read many times a frame for every object: a root's and a kept placement are read inline.
    Vector3 position() const {
        if (!_parent) return _localPosition;
        if (!_worldDirty) return _cachePos;
        return WorldPosition();
    }
    void SetPosition(Vector3 p);
    Quaternion rotation() const { return _parent ? NormalizedRotation() : _localRotation; }
    // Inline, as the blends it is given are: out of line, the rotation arrived split in two
    // registers and was put back together through the stack, a stall on every call.
    [[gnu::always_inline]] void SetRotation(Quaternion q) {
        if (!_parent) {
            SetLocalTurn(_localRotation, q.normalized());
            return;
        }
        // Below a root, rotation() is the kept normalised rotation, whose inverse is kept too; a
        // root's rotation() is its local one, whose inverse it keeps apart.
        const Quaternion& inverse = _parent->_parent ? _parent->InverseRotation() : _parent->RootInverse();
        SetLocalTurn(_localRotation, (inverse * q).normalized());
    }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    // World position, rotation (not yet normalised) and scale in one walk up the chain; a
    // root's and a kept placement are read inline.
    void World(Vector3& p, Quaternion& r, Vector3& s) const {
        if (!_parent) {
            p = _localPosition;
            r = _localRotation;
            s = _localScale;
            return;
        }
        if (_worldDirty) Refresh();
        p = _cachePos;
        r = _cacheRot;
        s = _cacheScale;
    }
    // Changes whenever the world placement may have changed (this transform's or an ancestor's):
    // what is computed from the placement can be kept while it stays the same.
    uint64_t WorldVersion() const { return _version; }
    // A watched transform goes onto the Moved() list when its world placement changes (once
    // until the list is cleared): how the navigation agents' neighbour grid hears of every
    // move, whoever makes it. The watcher is the one who asked (null: no longer watched).
    void SetWatcher(void* watcher);
    void* watcher() const { return _watcher; }
    static std::vector<Transform*>& Moved() { return s_moved; }
    ~Transform() override;
    Vector3 TransformPoint(Vector3 local) const {
        Vector3 p, s;
        Quaternion r;
        World(p, r, s);
        return p + NormalizedRotation() * Vector3::Scale(s, local);
    }
    Vector3 InverseTransformPoint(Vector3 world) const {
        Vector3 p, s;
        Quaternion r;
        World(p, r, s);
        const Vector3 d = InverseRotation() * (world - p);
        // Most parents have a scale of exactly one, and v / 1 is v: the divisions' wait is spared.
        auto safe = [](float v, float by) { return by == 1.0f ? v : by != 0 ? v / by : 0.0f; };
        return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
    }
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees) {
        SetLocalTurn(_localRotation, (_localRotation * Quaternion::Euler(eulerDegrees)).normalized());
    }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());

  private:
    friend class GameObject;
    friend class Engine;
    friend class NavAgent;
    friend class Component;
    friend class PhysicsWorld;
    friend class BoxCollider;  // their shapes share the kept normalised rotation
    friend class SphereCollider;
    void DetachChild(Transform* child);
    // The local values are set through these two only, so that Refresh knows which of its
    // products it must compute again.
    void SetLocalPos(const Vector3& value) {
        if (BitIdentical(_localPosition, value)) return;
        _localPosition = value;
        _posChanged = true;
        Touch();
    }
    template <typename T>
    void SetLocalTurn(T& field, const T& value) {  // the local rotation or scale
        if (BitIdentical(field, value)) return;
        field = value;
        _turnChanged = true;
        if (!_parent) _turnStamp = ++s_versions;  // a root's world rotation and scale are its own
        Touch();
    }
    Vector3 WorldPosition() const;
    // Brings a marked transform's kept world placement up to date, its ancestors' first.
    void Refresh() const;
    // The world rotation normalised, and its inverse, kept for the version they were computed
    // at: the same numbers as computing them again, without the square root and the divisions.
    const Quaternion& NormalizedRotation() const {
        if (_worldDirty || _rotNVersion != _version) KeepNormalizedRotation();
        return _cacheRotN;
    }
    const Quaternion& InverseRotation() const {
        if (_worldDirty || _rotInvVersion != _version) KeepInverseRotation();
        return _cacheRotInv;
    }
    void KeepNormalizedRotation() const;
    void KeepInverseRotation() const;
    // A root's rotation is its local one, which its children invert to set a world rotation
    // (a walker turning, an item flying under the effects' root): kept for its turn stamp.
    const Quaternion& RootInverse() const {
        if (_rootInvStamp != _turnStamp) {
            _rootInv = Quaternion::Inverse(_localRotation);
            _rootInvStamp = _turnStamp;
        }
        return _rootInv;
    }
    // A placement changed: this transform's world placement and its subtree's are out of date.
    // Only what moved is marked, and a subtree already marked is not walked again (a marked
    // transform's descendants are all marked: a transform is brought up to date only after its
    // parent). A root's world placement is its local one, so a root is never marked itself.
    void Touch() {
        if (!_parent) {
            NewVersion();
            MarkChildren();
        } else {
            MarkDirty();
        }
    }
    void MarkDirty() {
        if (_worldDirty) return;
        _worldDirty = true;
        NewVersion();
        MarkChildren();
    }
    // While no child has been brought up to date since they were all marked, they all still
    // are, and so is everything below them: a character pushed frame after frame whose model,
    // hands and balloon nobody reads meanwhile is not walked again (each child would be met
    // cold, only to find its mark). A child clears the flag when it refreshes; one that comes
    // is marked as it comes.
    void MarkChildren() const {
        if (_childrenMarked) return;
        for (Transform* c : _children) c->MarkDirty();
        _childrenMarked = true;
    }
    // Versions are drawn from one counter, so a transform never meets a version it had before.
    void NewVersion() {
        _version = ++s_versions;
        if (_watcher && !_inMoved) {
            _inMoved = true;
            Moved().push_back(this);
        }
        if (_colliders) TellContacts();
    }
    // The contact world keeps what it took of each volume until it is told of a change: the
    // volumes on this object are marked for its next step (out of line: few objects have any).
    void TellContacts() const;
    static inline uint64_t s_versions = 0;
    // Constant-initialised, so reaching it costs no guard and it outlives every dynamic static.
    static inline std::vector<Transform*> s_moved;
    // In the order they are read: what every position() read and every mark looks at first
    // shares a cache line or two, since a frame meets most transforms once, and cold.
    Transform* _parent = nullptr;
    uint64_t _version = ++s_versions;
    mutable bool _worldDirty = false;  // kept false on a root
    mutable bool _childrenMarked = false;  // every child marked, and none refreshed since
    mutable bool _posChanged = true, _turnChanged = true;  // local values set since the last Refresh
    bool _inMoved = false;
    void* _watcher = nullptr;
    Collider* _colliders = nullptr;  // the contact world's volumes on this object (a chain)
    mutable Vector3 _cachePos{};
    ChildList _children;
    // What Refresh keeps of its sums: the parent's rotation applied to the scaled local position
    // (the offset), and the world rotation and scale. A parent that only moved leaves both as
    // they were, to the bit; so does a child that only moved (for the rotation and scale) or only
    // turned (for the offset). _turnStamp names this transform's world rotation and scale: drawn
    // anew whenever they may have changed (from the one counter, so never met again), and
    // _turnFrom is the parent's stamp they were last computed from (0: compute them).
    mutable Vector3 _cacheOffset{};
    Vector3 _localPosition{};
    mutable Vector3 _cacheScale{};
    mutable uint64_t _turnStamp = ++s_versions, _turnFrom = 0;
    mutable Quaternion _cacheRot{};
    Quaternion _localRotation{};
    Vector3 _localScale{1, 1, 1};
    GameObject* _gameObject;
    mutable Quaternion _cacheRotN{}, _cacheRotInv{};
    mutable uint64_t _rotNVersion = 0, _rotInvVersion = 0;  // 0: never (versions start at 1)
    mutable Quaternion _rotNFrom{};  // the world rotation _cacheRotN was normalised from
    mutable uint64_t _rotNChanges = 0, _rotInvFrom = 0;  // _cacheRotInv inverts the one of that count
    mutable Quaternion _rootInv{};
    mutable uint64_t _rootInvStamp = 0;  // 0: never (stamps start at 1)
};

}  // namespace platform
