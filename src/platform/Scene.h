#pragma once
// A loaded scene: a name and the root objects created into it.
#include <string>
#include <vector>

namespace platform {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string n, int handle) : name(std::move(n)), _handle(handle) {}
    const std::string name;
    int handle() const { return _handle; }
    bool isLoaded() const { return _loaded; }
    void GetRootGameObjects(std::vector<GameObject*>& out) const;

  private:
    friend class Engine;
    int _handle;
    bool _loaded = true;
};

}  // namespace platform
