/*
 * Each Update picks a camera, works out the view to show and stores it in _state, which View and
 * Projection turn into matrices. Both read only that stored state, so a camera's movement shows
 * after the next Update.
 */
#include "platform/CameraRig.h"

#include <algorithm>

namespace platform {

VirtualCamera* CameraRig::Winner() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : VirtualCamera::Live()) {
        if (!c->isActiveAndEnabled()) continue;
        // At equal priority the larger LiveSince wins; if that is equal too, the camera met first
        // stays.
        if (!best || c->Priority > best->Priority ||
            (c->Priority == best->Priority && c->LiveSince() > best->LiveSince()))
            best = c;
    }
    return best;
}

CameraState CameraRig::Blend(const CameraState& a, const CameraState& b, float t) {
    CameraState s;
    s.Position = Vector3::Lerp(a.Position, b.Position, t);
    s.Rotation = Quaternion::Slerp(a.Rotation, b.Rotation, t);
    s.Lens = t < 0.5f ? a.Lens : b.Lens;
    // The projection kind cannot be mixed, so it is the new camera's from the start, while lens
    // fields not set below switch halfway.
    s.Lens.Orthographic = b.Lens.Orthographic;
    s.Lens.FieldOfView = Mathf::Lerp(a.Lens.FieldOfView, b.Lens.FieldOfView, t);
    s.Lens.OrthographicSize = Mathf::Lerp(a.Lens.OrthographicSize, b.Lens.OrthographicSize, t);
    s.Lens.NearClipPlane = Mathf::Lerp(a.Lens.NearClipPlane, b.Lens.NearClipPlane, t);
    s.Lens.FarClipPlane = Mathf::Lerp(a.Lens.FarClipPlane, b.Lens.FarClipPlane, t);
    return s;
}

void CameraRig::Update(float dt) {
    VirtualCamera* winner = Winner();
    if (winner != _active.get()) {
        // The first camera is a cut; later changes blend from the view as it stands.
        if (_hasState && _blendTime > 0) {
            // Starting from the current state lets a change in mid-blend go on from the mixed
            // view, over a full new blend time.
            _from = _state;
            _blendDuration = _blendTime;
            _blendLeft = _blendTime;
        } else {
            _blendLeft = 0;
        }
        _active = winner;
    }
    const CameraState target = winner ? winner->State() : Fallback;
    if (_blendLeft > 0) {
        _blendLeft = std::max(0.0f, _blendLeft - dt);
        // With a 1 s blend and dt 0.25, the first step has r = 0.25, which eases to 0.0625.
        float r = 1.0f - _blendLeft / _blendDuration;
        // Ease in and out.
        r = r < 0.5f ? 4 * r * r * r : 1 - (-2 * r + 2) * (-2 * r + 2) * (-2 * r + 2) / 2;
        _state = Blend(_from, target, r);
    } else {
        _state = target;
    }
    _hasState = true;
}

Mat4 CameraRig::View() const { return Mat4::View(_state.Position, _state.Rotation); }

Mat4 CameraRig::Projection(float aspect) const {
    const Lens& l = _state.Lens;
    if (l.Orthographic) {
        // OrthographicSize is half the height: size 5 at aspect 2 shows an area 20 wide and 10
        // high.
        const float h = l.OrthographicSize, w = h * aspect;
        return Mat4::Ortho(-w, w, -h, h, l.NearClipPlane, l.FarClipPlane);
    }
    return Mat4::Perspective(l.FieldOfView, aspect, l.NearClipPlane, l.FarClipPlane);
}

}  // namespace platform
