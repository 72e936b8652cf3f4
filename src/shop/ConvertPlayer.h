#pragma once
// The converter's animal: it eats for ConvertTime per item handed in, one after another. The
// eating is only shown; it does not pace the conversion.
#include <vector>

#include "framework/ActivateCounter.h"
#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

class ConvertPlayer : public platform::Component {
  public:
    // Scene tunables.
    platform::Ref<platform::Animator> Anim;  // states "eat" and "idle"
    float ConvertTime = 3;
    std::vector<platform::Ref<platform::GameObject>> ActiveStartConvertObjList;  // shown while eating
    std::vector<platform::Ref<platform::GameObject>> ActiveEndConvertObjList;    // hidden afterwards

    // One more item to eat.
    void Add();
    bool IsEating() const { return _cntr.Count() > 0; }

  private:
    platform::Co Convert();

    Util::ActivateCounter _cntr;
};
