/*
 * Shows one message at a time through an alpha that Update derives from the time since Set. Start
 * stores the shared timings and passes the text to the overlay, Set makes it fully visible and
 * restarts the clock, and Update holds, fades and finally hides Root.
 */
#include "framework/SystemMessage.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"

SystemMessage::Text* SystemMessage::Start(const std::string& message, float dispTime, float fadeOutTime,
                                          float bgFadeMaxAlpha) {
    _dispTime = dispTime;
    _fadeOutTime = fadeOutTime;
    _bgFadeMaxAlpha = bgFadeMaxAlpha;
    SystemMessage* inst = Inst();
    if (!inst) return nullptr;
    inst->Set(message);
    return &inst->_text;
}

float SystemMessage::CubicOut(float x) {
    float r = 1.0f - x;
    return 1.0f - r * r * r;
}

void SystemMessage::Awake() {
    _inst = this;
    // The root must be a child: hiding the component's own object would stop its timing.
    if (!Root) Root = platform::GameObject::Create("Root", transform());
}

void SystemMessage::OnEnable() {
    // Only the first enable hides the overlay, so enabling the component again does not cut off a
    // message.
    if (_everEnabled) return;
    _everEnabled = true;
    if (Root) Root->SetActive(false);
    SetVisibility(0);
}

void SystemMessage::OnDestroy() {
    if (!_inst.get()) _inst.Reset();
}

bool SystemMessage::IsShown() const { return Root && Root->activeSelf(); }

void SystemMessage::SetVisibility(float v) {
    _visibility = v;
    _bg.alpha = _bgFadeMaxAlpha * v;
    _text.alpha = v;
}

void SystemMessage::Set(const std::string& message) {
    _text.text = message;
    if (Root) Root->SetActive(true);
    SetVisibility(1);
    _elapsedTime = 0;
}

void SystemMessage::Update() {
    const float t = _elapsedTime;
    if (t < _dispTime) {
        // fully visible
    } else if (t < _dispTime + _fadeOutTime) {
        // A fade time of 0 never reaches this division, as the branch condition is then false.
        // With a hold of 2 and a fade of 1, t = 2.5 gives r = 0.5 and a visibility of 0.125.
        float x = std::min(1.0f, (t - _dispTime) / _fadeOutTime);
        float r = 1.0f - x;
        SetVisibility(r * r * r);
    } else if (IsShown()) {
        Root->SetActive(false);
    }
    _elapsedTime += platform::Time::unscaledDeltaTime();
}
