#pragma once
// The component base of the utility library: small helpers every service and controller uses.
#include <functional>

#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace platform {
class Transform;
}

namespace KestoUL::Behaviour {

class ComponentBase : public platform::Component {
  public:
    // The component of type T on this object, added when there is none.
    template <typename T>
    T* RequireComponent() {
        platform::GameObject* obj = gameObject();
        if (!obj) return nullptr;
        if (T* found = obj->GetComponent<T>()) return found;
        return obj->AddComponent<T>();
    }

    // Calls action after waitTime seconds of game time (at the earliest on the next frame).
    platform::Coroutine DelaySecondsMethod(float waitTime, std::function<void()> action);
    // Calls action after delayFrameCount frames; at once, inside this call, for 0 or less.
    platform::Coroutine DelayFrameMethod(int delayFrameCount, std::function<void()> action);

    // Re-parents this object (or child) under parent, keeping the world placement by default.
    void SetParent(platform::Transform* parent, bool worldPositionStays = true);
    static void SetParent(platform::Transform* child, platform::Transform* parent,
                          bool worldPositionStays = true);

  private:
    static platform::Co DelaySeconds(float waitTime, std::function<void()> action);
    static platform::Co DelayFrames(int delayFrameCount, std::function<void()> action);
};

}  // namespace KestoUL::Behaviour
