#pragma once
// The main camera's brain: it looks through the winning live virtual camera and, when the
// winner changes, blends from where the view was to the new camera with an ease-in-out over
// the default blend time (0 cuts). It makes the view and projection the renderer draws with.
#include "platform/Mat4.h"
#include "platform/VirtualCamera.h"

namespace platform {

class CameraRig {
  public:
    // A view to fall back on when no virtual camera is live.
    CameraState Fallback{{0, 14, -14}, Quaternion::Euler(45, 0, 0), {}};

    void SetDefaultBlend(float seconds) { _blendTime = seconds; }
    float DefaultBlend() const { return _blendTime; }

    // Picks the winner and advances a running blend by dt (scaled game seconds).
    void Update(float dt);
    const CameraState& State() const { return _state; }
    VirtualCamera* Active() const { return _active.get(); }
    bool IsBlending() const { return _blendLeft > 0; }

    Mat4 View() const;
    Mat4 Projection(float aspect) const;

    static VirtualCamera* Winner();
    static CameraState Blend(const CameraState& a, const CameraState& b, float t);

  private:
    Ref<VirtualCamera> _active;
    CameraState _from{};
    CameraState _state{Fallback};
    float _blendTime = 1;
    float _blendDuration = 0;
    float _blendLeft = 0;
    bool _hasState = false;
};

}  // namespace platform
