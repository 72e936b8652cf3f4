/*
 * Puts short-lived visuals into the scene by copying templates under a layer node or a given
 * parent. The SetEffect calls all end in Place, which makes the copy and books its delayed
 * destruction; the position is set afterwards. Fly texts and the texts kept by id fall back to a
 * plain object when no template yields one, so they still appear. Fade takes the manager in Inst
 * at its construction to run its tween, so it animates only if one was awake by then.
 */
#include "effects/EffectManager.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

namespace {

// A copy of the template under parent, or null when the template is not set.
GameObject* Place(const Template& eff, Transform* parent, float destroyTime) {
    if (!eff) return nullptr;
    GameObject* obj = eff(parent);
    if (!obj) return nullptr;
    // At 0 or below nothing is booked, and the copy stays until someone else destroys it.
    if (destroyTime > 0) platform::Destroy(obj, destroyTime);
    return obj;
}

}  // namespace

void EffectManager::Awake() { Inst = this; }

void EffectManager::OnDestroy() {
    // Inst may already point to a later manager that woke before this one went; that one must stay
    // registered.
    if (Inst == this) Inst = nullptr;
}

GameObject* EffectManager::SetEffect(const Template& eff, Vector3 worldPos, float destroyTime) {
    GameObject* obj = Place(eff, EffectStage.get(), destroyTime);
    if (obj) obj->transform()->SetPosition(worldPos);
    return obj;
}

GameObject* EffectManager::SetEffect2D(const Template& eff, Vector3 localPos, float destroyTime) {
    return SetEffect2D(eff, EffectStage2D.get(), localPos, destroyTime);
}

GameObject* EffectManager::SetEffect2D(const Template& eff, Transform* parent, Vector3 canvasPos,
                                       float destroyTime) {
    GameObject* obj = Place(eff, parent, destroyTime);
    if (obj) obj->transform()->SetLocalPosition(canvasPos);
    return obj;
}

GameObject* EffectManager::SetEffect2D(const Template& eff, Transform* parent, float destroyTime) {
    return SetEffect2D(eff, parent, Vector3::zero(), destroyTime);
}

void EffectManager::QueueEffect(EffData data) { QueueEffList.push_back(std::move(data)); }

GameObject* EffectManager::SetQueueEffect(const EffData& data) {
    switch (data.Layer) {
        case EffLayer::UIBack:
            return SetEffect2D(data.Eff, EffectStage2DBack.get(), data.Pos, data.DestroyTime);
        case EffLayer::UI:
            return SetEffect2D(data.Eff, EffectStage2D.get(), data.Pos, data.DestroyTime);
        case EffLayer::World:
            break;
    }
    return SetEffect(data.Eff, data.Pos, data.DestroyTime);
}

GameObject* EffectManager::CreateFlyText(std::string text, Vector3 startPos, int id, float destroyTime) {
    Transform* layer = EffectStage2DBack.get();
    GameObject* obj = nullptr;
    // The sign is tested before the cast, since a negative id would turn into a huge size_t.
    if (id >= 0 && static_cast<size_t>(id) < FlyTxtList.size() && FlyTxtList[id])
        obj = FlyTxtList[id](layer);
    else if (FlyTxt)
        obj = FlyTxt(layer);
    if (!obj) obj = GameObject::Create("FlyText", layer);
    // The position must be set before Init, which records the local position as the start of the
    // rise.
    obj->transform()->SetLocalPosition(startPos);
    FlyText* fly = obj->GetComponent<FlyText>();
    if (!fly) fly = obj->AddComponent<FlyText>();
    fly->Init(std::move(text), destroyTime > 0 ? destroyTime : 1.0f);
    if (destroyTime > 0) platform::Destroy(obj, destroyTime);
    return obj;
}

EffectText* EffectManager::SetTmpText(std::string text, int id) {
    // Null covers both an unknown id and a text that has been destroyed; in the second case the
    // stale entry is overwritten below.
    EffectText* label = TmpTextOf(id);
    if (!label) {
        Transform* layer = EffectStage2D.get();
        GameObject* obj = TmpText ? TmpText(layer) : nullptr;
        if (!obj) obj = GameObject::Create("TmpText", layer);
        label = obj->GetComponent<EffectText>();
        if (!label) label = obj->AddComponent<EffectText>();
        label->Bold = true;
        _tmpTexts[id] = label;
    }
    label->Text = std::move(text);
    return label;
}

void EffectManager::DestroyTutorialText(int id, float time) {
    auto it = _tmpTexts.find(id);
    if (it == _tmpTexts.end()) return;
    if (EffectText* label = it->second.get()) platform::Destroy(label->gameObject(), time);
    // The id is freed at once, not after the delay, so a SetTmpText in between builds a new text
    // while the old one lives out its time.
    _tmpTexts.erase(it);
}

EffectText* EffectManager::TmpTextOf(int id) const {
    auto it = _tmpTexts.find(id);
    return it == _tmpTexts.end() ? nullptr : it->second.get();
}

// ---- Fade ------------------------------------------------------------------------------------

EffectManager::Fade::Fade(const Template& image, platform::Color color) : _mono(Inst), _color(color) {
    Transform* layer = Inst ? Inst->EffectStage2DBack.get() : nullptr;
    GameObject* obj = image ? image(layer) : nullptr;
    if (!obj) obj = GameObject::Create("Fade", layer);
    FadeImage* img = obj->GetComponent<FadeImage>();
    if (!img) img = obj->AddComponent<FadeImage>();
    img->Color = color.WithAlpha(0);
    _fade = img;
}

void EffectManager::Fade::In(float time) { Run(true, time); }
void EffectManager::Fade::Out(float time) { Run(false, time); }

void EffectManager::Fade::Run(bool fadeIn, float time) {
    EffectManager* mono = _mono.get();
    // A new tween replaces the one still running, so the two never fight over the colour.
    if (mono) mono->StopCoroutine(_run);
    _run = {};
    FadeImage* img = _fade.get();
    if (!img) return;
    // With no manager to run a tween, or no duration to divide by, the image jumps straight to the
    // end state.
    if (!mono || time <= 0) {
        img->Color = _color.WithAlpha(fadeIn ? _color.a : 0);
        return;
    }
    // Tween is static and gets its own copies, so a running tween does not touch this Fade object.
    _run = mono->StartCoroutine(Tween(_fade, _color, fadeIn, time));
}

platform::Co EffectManager::Fade::Tween(platform::Ref<FadeImage> image, platform::Color color, bool fadeIn,
                                        float time) {
    const double start = platform::Time::timeAsDouble();
    for (;;) {
        FadeImage* img = image.get();
        if (!img) co_return;
        // The small offset lets r reach 1 when the summed clock falls a hair short of the end.
        // With time 0.5 and color.a 0.8, 0.125 s in gives r = 0.25: alpha 0.2 fading in, 0.6
        // fading out.
        const float r =
            static_cast<float>(std::clamp((platform::Time::timeAsDouble() - start + 1e-6) / time, 0.0, 1.0));
        img->Color = color.WithAlpha(fadeIn ? color.a * r : (1 - r) * color.a);
        // Tested after the colour is written, so the exact end value is on the image before the
        // tween stops.
        if (r >= 1) co_return;
        co_await platform::NextFrame();
    }
}
