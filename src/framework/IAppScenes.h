#pragma once
// What the game puts into the framework's scenes: the services above the framework on the
// "Common" object (sound, advertising, analytics), and the "MainGame" content. The game's boot
// installs one (platform::Service); until it does, "Common" holds only the framework's own and
// "MainGame" loads empty.
namespace platform {
class GameObject;
class Scene;
}  // namespace platform

class IAppScenes {
  public:
    virtual ~IAppScenes() = default;
    // While "Common" is built, after the framework's services are on it.
    virtual void InstallCommon(platform::GameObject* commonObject) = 0;
    virtual void BuildMainGame(platform::Scene& scene) = 0;
};
