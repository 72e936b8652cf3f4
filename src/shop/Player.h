#pragma once
// The avatar controller. Dragging on the screen moves the avatar in the drag's screen direction
// (screen right is world +x, screen up is world +z) with a speed that grows with the drag up to
// the stick radius: at full deflection it walks MoveSpeed × TouchClampMag units per second.
// Lifting the finger stops it and makes it act on the areas it stands in.
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "shop/TouchInfo.h"

class Human;
class ICarried;
class TouchController;

class Player : public platform::Component {
  public:
    // Scene tunables.
    float MoveSpeed = 1;
    platform::Ref<Human> _human;
    platform::Ref<platform::Transform> CameraRootTr;
    // The turned stage node the avatar and the camera rig sit under; the avatar's parent when
    // not set.
    platform::Ref<platform::Transform> StageTr;

    // Called by the stage build once the stage node has been turned.
    void Init();
    void SetTouchEvent();
    void OnReceive(ICarried* item);
    void OnSupply(ICarried* item);

    void TouchStart(const TouchInfo& e) {}
    void TouchMove(const TouchInfo& e);
    void TouchEnd(const TouchInfo& e);

    void FixedUpdate() override;
    void OnDestroy() override;

    float CamAngle() const { return _camAngle; }
    platform::Vector3 MoveVec() const { return _moveVec; }

  private:
    platform::Ref<platform::Transform> _clerkTr;
    // The avatar's volume, which walls and facilities hold back.
    platform::Ref<platform::SphereCollider> _volume;
    float _camAngle = 0;
    platform::Vector3 _moveVec{};  // world units per physics step

    platform::Ref<TouchController> _touch;
    platform::EventToken _startToken = 0, _moveToken = 0, _endToken = 0;
};
