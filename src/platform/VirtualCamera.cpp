#include "platform/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace platform {
namespace {

std::vector<VirtualCamera*>& LiveList() {
    static std::vector<VirtualCamera*> list;
    return list;
}
uint64_t g_liveCounter = 0;

void Remove(VirtualCamera* c) {
    auto& l = LiveList();
    l.erase(std::remove(l.begin(), l.end(), c), l.end());
}

}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::Live() { return LiveList(); }

void VirtualCamera::OnEnable() {
    Remove(this);
    LiveList().push_back(this);
    _liveSince = ++g_liveCounter;
}

void VirtualCamera::OnDisable() { Remove(this); }
void VirtualCamera::OnDestroy() { Remove(this); }

Vector3 VirtualCamera::DesiredPosition() {
    const Transform* t = transform();
    const Transform* target = Follow.get();
    if (!target) return t->position();
    const Transform* parent = t->parent();
    if (!parent) return target->position() + Quaternion::identity() * FollowOffset;
    // The rig root hardly ever turns: the offset in its frame is kept for its placement.
    if (parent != _offsetParent || parent->WorldVersion() != _offsetVersion ||
        !BitIdentical(FollowOffset, _offsetOf)) {
        _worldOffset = parent->rotation() * FollowOffset;
        _offsetParent = parent;
        _offsetVersion = parent->WorldVersion();
        _offsetOf = FollowOffset;
    }
    return target->position() + _worldOffset;
}

VirtualCamera::StillStep VirtualCamera::Inputs(float dt) const {
    const Transform* t = transform();
    const Transform* parent = t->parent();
    const Transform* follow = Follow.get();
    const Transform* look = LookAt.get();
    return {parent,
            follow,
            look,
            parent ? parent->WorldVersion() : 0,
            follow ? follow->WorldVersion() : 0,
            look ? look->WorldVersion() : 0,
            t->localPosition(),
            t->localRotation(),
            dt,
            Damping,
            FollowOffset,
            LookAtOffset};
}

bool VirtualCamera::Same(const StillStep& a, const StillStep& b) {
    return a.parent == b.parent && a.follow == b.follow && a.look == b.look &&
           a.parentVersion == b.parentVersion && a.followVersion == b.followVersion &&
           a.lookVersion == b.lookVersion && BitIdentical(a.localPosition, b.localPosition) &&
           BitIdentical(a.localRotation, b.localRotation) && BitIdentical(a.dt, b.dt) &&
           BitIdentical(a.damping, b.damping) && BitIdentical(a.followOffset, b.followOffset) &&
           BitIdentical(a.lookAtOffset, b.lookAtOffset);
}

void VirtualCamera::Step(float dt) {
    Transform* t = transform();
    // A step reads only its targets, its parent and its own local placement, and writes only the
    // latter. A version changes on every change of a world placement read since, so the same
    // versions and the same local bits mean the same sums as last time, to the bit. (With
    // children of its own its writes could reach what it reads: then it is always worked out.)
    const bool mayKeep = _placed && t->childCount() == 0;
    if (mayKeep && _stillKept && Same(_still, Inputs(dt))) return;
    const Vector3 posBefore = t->localPosition();
    const Quaternion rotBefore = t->localRotation();
    Vector3 want = DesiredPosition();
    if (!_placed || Damping <= 0) {
        t->SetPosition(want);
        _placed = true;
    } else {
        // Frame-rate independent ease towards the target. The step and the damping are the same
        // frame after frame: the exponential is kept for them.
        if (!_easeKept || !BitIdentical(dt, _easeDt) || !BitIdentical(Damping, _easeDamping)) {
            _easeK = 1.0f - std::exp(-dt * 3.0f / Damping);
            _easeDt = dt;
            _easeDamping = Damping;
            _easeKept = true;
        }
        t->SetPosition(Vector3::LerpUnclamped(t->position(), want, _easeK));
    }
    if (const Transform* look = LookAt.get()) {
        Vector3 dir = look->position() + LookAtOffset - t->position();
        if (dir.sqrMagnitude() > 1e-8f) {
            // Settled behind a target that stands still, it looks the same way frame after frame.
            if (!_lookKept || !BitIdentical(dir, _lookDir)) {
                _look = Quaternion::LookRotation(dir);
                _lookDir = dir;
                _lookKept = true;
            }
            t->SetRotation(_look);
        }
    }
    // Every transform read above is up to date now, so any later change draws it a new version.
    _stillKept =
        mayKeep && BitIdentical(posBefore, t->localPosition()) && BitIdentical(rotBefore, t->localRotation());
    if (_stillKept) _still = Inputs(dt);
}

void VirtualCamera::LateUpdate() { Step(Time::deltaTime()); }

void VirtualCamera::Snap() {
    _placed = false;
    Step(0);
}

CameraState VirtualCamera::State() const {
    CameraState s;
    s.Position = transform()->position();
    s.Rotation = transform()->rotation();
    if (Lens.Dutch != 0) s.Rotation = s.Rotation * Quaternion::AngleAxis(Lens.Dutch, Vector3::forward());
    s.Lens = Lens;
    return s;
}

}  // namespace platform
