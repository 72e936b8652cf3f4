#include "effects/EffectManager.h"

#include <algorithm>

#include "framework/Easing.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

using platform::GameObject;
using platform::Vector3;

void FlyText::Init(std::string text, float dispTime) {
    Text = std::move(text);
    _startPos = transform()->localPosition();
    _dispTime = dispTime;
    _elapsed = 0;
    _running = true;
}

void FlyText::Update() {
    if (!_running) return;
    _elapsed += platform::Time::deltaTime();
    const float r = _dispTime > 0 ? std::min(1.0f, _elapsed / _dispTime) : 1.0f;
    transform()->SetLocalPosition(_startPos + Vector3{0, 200, 0} * Util::Easing::cubicOut(r));
    if (r >= 1) _running = false;
}

void EffectManager::Awake() { Inst = this; }

void EffectManager::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}

GameObject* EffectManager::SetEffect(const Template& eff, Vector3 worldPos, float destroyTime) {
    if (!eff) return nullptr;
    GameObject* obj = eff(EffectStage.get());
    if (!obj) return nullptr;
    obj->transform()->SetPosition(worldPos);
    if (destroyTime > 0) platform::Engine::Current()->Destroy(obj, destroyTime);
    return obj;
}

GameObject* EffectManager::CreateFlyText(std::string text, Vector3 startPos, int id, float destroyTime) {
    GameObject* obj = nullptr;
    if (id >= 0 && static_cast<size_t>(id) < FlyTxtList.size() && FlyTxtList[id])
        obj = FlyTxtList[id](EffectStage2DBack.get());
    if (!obj) obj = GameObject::Create("FlyText", EffectStage2DBack.get());
    obj->transform()->SetLocalPosition(startPos);
    FlyText* fly = obj->GetComponent<FlyText>();
    if (!fly) fly = obj->AddComponent<FlyText>();
    fly->Init(std::move(text), destroyTime > 0 ? destroyTime : 1.0f);
    if (destroyTime > 0) platform::Engine::Current()->Destroy(obj, destroyTime);
    return obj;
}
