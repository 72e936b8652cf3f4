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

Vector3 VirtualCamera::DesiredPosition() const {
    const Transform* t = transform();
    const Transform* target = Follow.get();
    if (!target) return t->position();
    const Quaternion frame = t->parent() ? t->parent()->rotation() : Quaternion::identity();
    return target->position() + frame * FollowOffset;
}

void VirtualCamera::Step(float dt) {
    Transform* t = transform();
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
