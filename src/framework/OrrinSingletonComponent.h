#pragma once
// A component reached through a cached Instance() that is looked up in the loaded scenes on first
// use. A copy that is not the Instance destroys itself at creation.
//
//   class CommonDialog : public Orrin::ORUL::Utils::SingletonComponent<CommonDialog> { ... };
//
// A subclass that overrides Awake or OnDestroy calls the base first.
#include <string>

#include "framework/TypeName.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ref.h"

namespace Orrin::ORUL::Utils {

template <typename T>
class SingletonComponent : public platform::Component {
  public:
    // The first active T in the loaded scenes, cached; logs "<T> is nothing" as an error when there
    // is none.
    static T* Instance() {
        if (T* cached = _instance.get()) return cached;
        T* found = platform::FindObjectOfType<T>();
        if (!found) {
            platform::Debug::LogError(Util::TypeName<T>() + " is nothing");
            return nullptr;
        }
        _instance = found;
        return found;
    }

    void Awake() override {
        if (Instance() != static_cast<T*>(this)) platform::Destroy(this);
    }

    void OnDestroy() override {
        // A destroyed instance's handle already reads as empty.
        if (!_instance.get()) _instance.Reset();
    }

  private:
    static inline platform::Ref<T> _instance;
};

}  // namespace Orrin::ORUL::Utils
