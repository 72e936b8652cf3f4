#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace platform {

// Takes this transform off the shared list, which would otherwise keep a dangling pointer.
Transform::~Transform() { SetWatcher(nullptr); }

void Transform::SetWatcher(void* watcher) {
    _watcher = watcher;
    // Passing from one watcher to another keeps a pending entry; only unwatching drops it.
    if (!watcher && _inMoved) {
        std::erase(Moved(), this);
        _inMoved = false;
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// The parent's placement is read from what it keeps, not through out-parameters: the same sums
// in the same order as composing it down the chain.
void Transform::Refresh() const {
    const Transform* parent = _parent;
    Vector3 p, s;
    Quaternion r;
    if (!parent->_parent) {
        p = parent->_localPosition;
        r = parent->_localRotation;
        s = parent->_localScale;
    } else {
        if (parent->_worldDirty) parent->Refresh();
        p = parent->_cachePos;
        r = parent->_cacheRot;
        s = parent->_cacheScale;
    }
    // Only the products whose inputs changed are computed again; the others are the bits the
    // same sums gave last time.
    const bool parentTurned = _turnFrom != parent->_turnStamp;
    if (parentTurned || _posChanged) _cacheOffset = r * Vector3::Scale(s, _localPosition);
    _cachePos = p + _cacheOffset;
    if (parentTurned || _turnChanged) {
        _cacheRot = r * _localRotation;
        _cacheScale = Vector3::Scale(s, _localScale);
        _turnStamp = ++s_versions;
    }
    _turnFrom = parent->_turnStamp;
    _posChanged = _turnChanged = false;
    _worldDirty = false;
    parent->_childrenMarked = false;
}

Vector3 Transform::WorldPosition() const {
    Vector3 p, s;
    Quaternion r;
    World(p, r, s);
    return p;
}

void Transform::KeepNormalizedRotation() const {
    Vector3 p, s;
    Quaternion r;
    World(p, r, s);
    // A move that left the rotation as it was (a step, a push) leaves its normalised form, and
    // the inverse of that, as they were: the square root and the divisions are not done again.
    if (_rotNVersion == 0 || !BitIdentical(r, _rotNFrom)) {
        _cacheRotN = r.normalized();
        _rotNFrom = r;
        ++_rotNChanges;
    }
    _rotNVersion = _version;
}

void Transform::KeepInverseRotation() const {
    const Quaternion& n = NormalizedRotation();
    if (_rotInvVersion == 0 || _rotInvFrom != _rotNChanges) {
        _cacheRotInv = Quaternion::Inverse(n);
        _rotInvFrom = _rotNChanges;
    }
    _rotInvVersion = _version;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPos(_parent ? _parent->InverseTransformPoint(p) : p);
}

Vector3 Transform::lossyScale() const {
    if (!_parent) return _localScale;
    Vector3 p, s;
    Quaternion r;
    World(p, r, s);
    return s;
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 dir = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it was.
    if (dir.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(dir, up));
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

size_t Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& c = _parent->_children;
    return static_cast<size_t>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetAsLastSibling() {
    if (!_parent) return;
    auto& c = _parent->_children;
    c.erase(std::find(c.begin(), c.end(), this));
    c.push_back(this);
    _gameObject->NoteShape();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        // Without a slash the count is npos, which takes the rest of the path. Among children of
        // the same name the first wins, and an empty path returns this transform itself.
        std::string_view part = path.substr(0, slash);
        const Transform* found = nullptr;
        for (Transform* c : cur->_children) {
            if (c->_gameObject->name == part) {
                found = c;
                break;
            }
        }
        cur = found;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::DetachChild(Transform* child) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) _children.erase(it);
    _gameObject->NoteShape();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (_parent) _parent->DetachChild(this);
    _parent = newParent;
    if (_parent) _parent->_children.push_back(this);
    // Whatever this subtree had cached was relative to the old parent; its world rotation and
    // scale are new ones for the children.
    _worldDirty = false;
    _turnStamp = ++s_versions;
    _turnFrom = 0;
    _posChanged = _turnChanged = true;
    if (_parent)
        MarkDirty();
    else
        Touch();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = _parent ? _parent->lossyScale() : Vector3::one();
        auto safe = [](float v, float by) { return by != 0 ? v / by : v; };
        _localScale = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
        _turnChanged = true;
        if (!_parent) _turnStamp = ++s_versions;
        Touch();
    }
    _gameObject->OnParentChanged();
}

}  // namespace platform
