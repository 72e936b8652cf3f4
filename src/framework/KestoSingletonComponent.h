#pragma once
// Base of the services that exist once for the whole run. The first instance registers itself and
// moves to the persistent scene; a later copy (from a scene that also holds one) destroys itself
// at creation, so the first always wins.
//
//   class SoundManager : public KestoUL::Behaviour::SingletonComponent<SoundManager> { ... };
//   SoundManager::Inst()->Play(...);
//
// Registration happens in Awake. A subclass that overrides Awake or OnDestroy calls the base
// first; in Awake it can skip its own set-up when CheckInstance() says it is a duplicate.
#include "framework/ComponentBase.h"
#include "platform/Co.h"
#include "platform/Engine.h"
#include "platform/Ref.h"

namespace KestoUL::Behaviour {

template <typename T>
class SingletonComponent : public ComponentBase {
  public:
    // The registered instance; empty before one registers and from the moment it is destroyed.
    static T* Inst() { return _inst.get(); }

    // A timed sequence that ends once an instance is registered (at once when one is).
    static platform::Co CheckInst() {
        if (Inst()) co_return;
        co_await platform::WaitWhile([] { return Inst() == nullptr; });
    }

    // Registers this instance, or destroys it when another is registered. True when this is the
    // registered instance.
    bool CheckInstance() {
        T* self = static_cast<T*>(this);
        T* current = Inst();
        if (current == self) return true;
        if (current) {
            platform::Destroy(this);
            return false;
        }
        _inst = self;
        platform::DontDestroyOnLoad(gameObject());
        return true;
    }

    void Awake() override { CheckInstance(); }

    void OnDestroy() override {
        // The handle of a destroyed instance already reads as empty; a duplicate torn down after a
        // newer instance registered leaves that one alone.
        if (!_inst.get()) _inst.Reset();
    }

  private:
    static inline platform::Ref<T> _inst;
};

}  // namespace KestoUL::Behaviour
