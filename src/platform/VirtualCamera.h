#pragma once
// A camera placement the rig can look through: it follows a target at an offset (in the frame
// of its parent, so a turned rig root keeps the view square to the shop), looks at a target,
// and carries its lens. Only live (active and enabled) cameras count; among them the highest
// priority wins, and on a tie the one made live last, so switching one camera on and the
// others off selects it.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace platform {

struct Lens {
    bool Orthographic = true;
    float FieldOfView = 40;       // vertical, degrees (perspective)
    float OrthographicSize = 10;  // half the visible height in world units (orthographic)
    float NearClipPlane = 0.1f;
    float FarClipPlane = 5000;
    float Dutch = 0;  // roll, degrees
};

struct CameraState {
    Vector3 Position{};
    Quaternion Rotation{};
    platform::Lens Lens{};
};

class VirtualCamera : public Component {
  public:
    int Priority = 10;
    Ref<Transform> Follow;
    Ref<Transform> LookAt;
    Vector3 FollowOffset{0, 14, -14};  // in the parent's frame
    Vector3 LookAtOffset{};            // world, added to the look-at target
    float Damping = 0.25f;             // seconds to close most of the distance; 0 snaps
    platform::Lens Lens{};

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Jumps to where it wants to be (the first frame, a cut).
    void Snap();
    CameraState State() const;
    uint64_t LiveSince() const { return _liveSince; }

    // Live cameras of the run, in no particular order.
    static const std::vector<VirtualCamera*>& Live();

  private:
    void Step(float dt);
    Vector3 DesiredPosition();
    bool _placed = false;
    uint64_t _liveSince = 0;
    // The ease's factor for the last step and damping, and the last look's direction and rotation.
    bool _easeKept = false, _lookKept = false;
    float _easeDt = 0, _easeDamping = 0, _easeK = 0;
    Vector3 _lookDir{};
    Quaternion _look{};
    // The follow offset turned into the parent's frame, for the parent's placement it was made at.
    const Transform* _offsetParent = nullptr;
    uint64_t _offsetVersion = 0;
    Vector3 _offsetOf{}, _worldOffset{};
    // The inputs of the last step, kept when it moved nothing: the same inputs again move nothing
    // again (a camera settled behind a target that stands still).
    struct StillStep {
        const Transform *parent, *follow, *look;
        uint64_t parentVersion, followVersion, lookVersion;
        Vector3 localPosition;
        Quaternion localRotation;
        float dt, damping;
        Vector3 followOffset, lookAtOffset;
    };
    bool _stillKept = false;
    StillStep _still{};
    StillStep Inputs(float dt) const;
    static bool Same(const StillStep& a, const StillStep& b);
};

}  // namespace platform
