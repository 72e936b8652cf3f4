#pragma once
// The application's scenes: "AppLaunch" (the first), "Common" (the services, loaded once,
// additively, and kept), "Empty" (the transit scene of every change) and "MainGame".
//
// The framework builds what it owns; the game's part of "Common" and of "MainGame" comes from the
// installed IAppScenes.
#include "platform/Engine.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

class AppLaunchScenes {
  public:
    static void Register(platform::Engine& engine);
    // Registers the scenes, loads "AppLaunch" and then "Common" beside it.
    static void Boot(platform::Engine& engine);

    static void BuildAppLaunch(platform::Scene& scene);
    static void BuildCommon(platform::Scene& scene);
    static void BuildEmpty(platform::Scene& scene) {}
    static void BuildMainGame(platform::Scene& scene);
};
