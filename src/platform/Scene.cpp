/*
 * Asks the current engine for this scene's roots; without one, out stays untouched.
 */
#include "platform/Scene.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace platform {

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    if (Engine* e = Engine::Current()) e->CollectRoots(this, out);
}

}  // namespace platform
