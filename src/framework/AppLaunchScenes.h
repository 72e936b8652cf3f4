#pragma once
// The application's scenes: "AppLaunch" (the first), "Common" (the services, loaded once,
// additively, and kept), "Empty" (the transit scene of every change) and "MainGame".
//
// The framework builds what it owns; the services above it (sound, advertising, analytics) are
// added to the "Common" object by installers, and the game's content sets the "MainGame"
// builder. Until it does, "MainGame" loads empty.
#include <functional>

#include "platform/Engine.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

class AppLaunchScenes {
  public:
    using Installer = std::function<void(platform::GameObject* commonObject)>;

    // Runs while "Common" is built, after the framework's services are on it.
    static void AddCommonInstaller(Installer installer);
    static void ClearCommonInstallers();
    // The "MainGame" content; may be set before or after Register.
    static void SetMainGameBuilder(platform::Engine::SceneBuilder builder);

    static void Register(platform::Engine& engine);
    // Registers the scenes, loads "AppLaunch" and then "Common" beside it.
    static void Boot(platform::Engine& engine);

    static void BuildAppLaunch(platform::Scene& scene);
    static void BuildCommon(platform::Scene& scene);
    static void BuildEmpty(platform::Scene& scene) {}
    static void BuildMainGame(platform::Scene& scene);
};
