#pragma once
// What the screens ask of the game controller above them. The boot installs it; uninstalled,
// each request does nothing, except that coins are still credited (plainly, without the flight).
#include "platform/Math.h"
#include "platform/Service.h"

namespace platform {
class Transform;
}

class IScreenHost {
  public:
    virtual ~IScreenHost() = default;
    // The scene reload (retry).
    virtual void ChangeSceneProcess() = 0;
    // The skin view on or off.
    virtual void SetActiveSkin(bool isActive) = 0;
    // Coins credited with homing cash from a canvas node to the counter.
    virtual void GetCoinWithParticle(float coin, platform::Transform* from) = 0;
    // A shop point in screen pixels through the main camera; false when it is behind the camera
    // or there is no camera.
    virtual bool WorldToScreen(platform::Vector3 world, platform::Vector2& screen) = 0;

    static void RequestChangeScene();
    static void RequestActiveSkin(bool isActive);
    static void RequestCoinWithParticle(float coin, platform::Transform* from);
    static bool RequestWorldToScreen(platform::Vector3 world, platform::Vector2& screen);
};
