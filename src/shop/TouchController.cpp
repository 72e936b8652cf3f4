/*
 * Draws the stick and its trail for each touch snapshot and passes the snapshot on to listeners.
 * Every phase draws first, then raises its own event and then the combined OnTouch. Trail marks
 * outlive the touch and are removed when the next one starts.
 */
#include "shop/TouchController.h"

#include "effects/EffectManager.h"
#include "platform/Engine.h"
#include "play/ConstSession.h"
#include "shop/IPlayState.h"

void TouchController::Awake() { Inst = this; }

void TouchController::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}

void TouchController::TouchStart(const TouchInfo& e) {
    ResetOrbit();
    DrawOrbit(e);
    // Set before the events here and cleared after them in TouchEnd, so listeners read IsTouching
    // as true in both.
    _isTouching = true;
    OnTouchStart.Invoke(e);
    OnTouch.Invoke(TouchState::start, e);
    // Tested after the listeners have run, so a tap that itself starts play is counted.
    if (IPlayState::Playing()) Const::Session::TapCount += 1;
}

void TouchController::TouchMove(const TouchInfo& e) {
    DrawOrbit(e);
    OnTouchMove.Invoke(e);
    OnTouch.Invoke(TouchState::move, e);
}

void TouchController::TouchEnd(const TouchInfo& e) {
    DrawOrbit(e);
    OnTouchEnd.Invoke(e);
    OnTouch.Invoke(TouchState::end, e);
    _isTouching = false;
}

void TouchController::DrawOrbit(const TouchInfo& e) {
    if (!IsPadShown()) return;
    if (platform::Transform* knob = UI_TapStick.get()) knob->SetLocalPosition(ScreenToCanvas(e.LastPos));
    platform::Transform* ring = UI_TapRing.get();
    if (ring) ring->SetLocalPosition(ScreenToCanvas(e.StartModPos));
    if (!_isDispTrail || !OrbitTexObj) return;
    platform::Transform* layer = EffectManager::Inst ? EffectManager::Inst->EffectStage2D.get() : nullptr;
    if (platform::GameObject* mark = OrbitTexObj(layer)) {
        // Marks follow the stick's centre, not the finger.
        mark->transform()->SetLocalPosition(ring ? ring->localPosition() : ScreenToCanvas(e.StartModPos));
        _orbitList.emplace_back(mark);
    }
}

void TouchController::ResetOrbit() {
    for (auto& mark : _orbitList)
        if (platform::GameObject* m = mark.get()) platform::Engine::Current()->Destroy(m);
    _orbitList.clear();
}
