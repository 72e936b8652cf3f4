#include "effects/EffectManager.h"

void EffectManager::Awake() { Inst = this; }

void EffectManager::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}
