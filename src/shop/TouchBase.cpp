/*
 * Turns the frame's touch or mouse state into start, move and end calls for a derived class.
 * Update reads one event, refreshes the list of UI elements under it and passes it to the matching
 * Input method, which updates the stored positions and hands out a TouchInfo snapshot. The
 * positions live from InitTouch until InputEnd, which lets the next touch set them anew.
 */
#include "shop/TouchBase.h"

#include <algorithm>

#include "platform/Input.h"

using platform::Input;
using platform::TouchPhase;
using platform::Vector3;

namespace {
constexpr float kCanvasWidth = 1080;

TouchState StateOf(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return TouchState::start;
        case TouchPhase::Moved:
            return TouchState::move;
        case TouchPhase::Stationary:
            return TouchState::stay;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            return TouchState::end;
    }
    return TouchState::none;
}

// At least 1, because the width is used as a divisor.
float ScreenWidth() { return static_cast<float>(std::max(1, Input::screenWidth())); }
}  // namespace

void TouchBase::SetTouchClampMag(float mag) {
    TOUCH_CLAMP_MAG = mag;
    SizeStick();
}

void TouchBase::OnEnable() { SizeStick(); }

void TouchBase::SizeStick() {
    // The clamp length is a radius, hence the doubling. A value of 0.05 gives 2 * 0.05 * 1080 =
    // 108 units for the ring, and with _padRatio 0 the knob is 54.
    _ringSize = 2 * TOUCH_CLAMP_MAG * kCanvasWidth;
    _stickSize = _ringSize * (_padRatio > 0 ? _padRatio : 0.5f);
    if (platform::Transform* ring = UI_TapRing.get()) ring->SetLocalScale({_ringSize, _ringSize, 1});
    if (platform::Transform* knob = UI_TapStick.get()) knob->SetLocalScale({_stickSize, _stickSize, 1});
}

// Height uses the same factor as width, which keeps proportions: on a screen 540 pixels wide,
// (100, 200) becomes (200, 400).
Vector3 TouchBase::ScreenToCanvas(Vector3 screenPos) { return screenPos * (kCanvasWidth / ScreenWidth()); }

bool TouchBase::ReadEvent(TouchEvent& out) {
    _touchCount = Input::touchCount();
    if (_touchCount == 0) {
        // The mouse stands in for a finger.
        const platform::Vector2 m = Input::mousePosition();
        out.screenPos = {m.x, m.y, 0};
        // The press is tested before the held state, since a button just pressed also counts as
        // held and the start would be lost as a move.
        if (Input::GetMouseButtonDown(0))
            out.state = TouchState::start;
        else if (Input::GetMouseButtonUp(0))
            out.state = TouchState::end;
        else if (Input::GetMouseButton(0))
            out.state = TouchState::move;
        else
            return false;
        return true;
    }
    platform::Touch touch = Input::GetTouch(0);
    if (_isTouch && _touchCount > 1) {
        touch = Input::GetTouch(_touchCount - 1);
        for (int i = 0; i < _touchCount; ++i) {
            const platform::Touch t = Input::GetTouch(i);
            if (t.fingerId == _fingerID) {
                touch = t;
                break;
            }
        }
    }
    out.state = StateOf(touch.phase);
    out.screenPos = {touch.position.x, touch.position.y, 0};
    return true;
}

void TouchBase::Update() {
    if (!_canTap) return;
    TouchEvent ev;
    if (!ReadEvent(ev)) return;
    // Cleared even when no raycaster is set, so hits from an earlier frame cannot mark this touch
    // as UI.
    LastTouchRayCastResult.clear();
    if (RaycastUI) RaycastUI(ev.screenPos, LastTouchRayCastResult);
    switch (ev.state) {
        case TouchState::end:
            InputEnd(ev);
            // The flag changes after the handler, so TouchEnd still sees IsTouch true, and
            // TouchStart below still sees it false.
            _isTouch = false;
            break;
        case TouchState::move:
            InputMove(ev);
            break;
        case TouchState::start:
            InputStart(ev);
            _isTouch = true;
            break;
        // A finger reported as stationary lands here and reaches no handler. A mouse held still
        // arrives as a move and becomes stay in InputMove.
        default:
            break;
    }
}

void TouchBase::InitTouch(Vector3 pos) {
    // InputMove calls this too, so a drag whose start was never seen takes its first position as
    // the origin.
    if (_isInitTouch) return;
    _screenStartPos = _screenStartModPos = _screenBeforePos = _screenLastPos = _prevMovePos = pos;
    _clampLength = TOUCH_CLAMP_MAG * ScreenWidth();
    _isInitTouch = true;
}

void TouchBase::InputStart(TouchEvent ev) {
    InitTouch(ev.screenPos);
    TouchInfo info = MakeInfo(ev.state);
    _isUITouchStart = info.isTouchUI;
    // A touch that begins on UI gets no pad, but TouchStart is still called.
    ShowPad(!info.isTouchUI);
    TouchStart(info);
}

void TouchBase::InputMove(TouchEvent ev) {
    InitTouch(ev.screenPos);
    // Without movement the previous and last positions stay as they were, and TouchMove is still
    // called, with the state stay.
    if (ev.screenPos != _prevMovePos) {
        _screenBeforePos = _screenLastPos;
        _screenLastPos = ev.screenPos;
        ClampStartModPos();
    } else {
        ev.state = TouchState::stay;
    }
    TouchInfo info = MakeInfo(ev.state);
    if (info.isTouchUI) _isUITouching = true;
    TouchMove(info);
    _prevMovePos = ev.screenPos;
}

void TouchBase::InputEnd(TouchEvent ev) {
    _screenBeforePos = _screenLastPos;
    _screenLastPos = ev.screenPos;
    // The pad is hidden before TouchEnd runs, so the handler finds IsPadShown false.
    ShowPad(false);
    TouchEnd(MakeInfo(ev.state));
    _isUITouchStart = false;
    _isUITouching = false;
    _isInitTouch = false;
}

void TouchBase::ClampStartModPos() {
    // Worked out again on each movement, so a new screen width or clamp setting takes effect
    // during a drag.
    _clampLength = TOUCH_CLAMP_MAG * ScreenWidth();
    const Vector3 v = _screenLastPos - _screenStartModPos;
    const float len = v.magnitude();
    // Puts the centre exactly one clamp length behind the finger, along the line between them.
    // With a length of 50, a centre at 0 and a finger at 80, the centre moves to 80 - 80 * (50 /
    // 80) = 30.
    if (len > _clampLength && len > 0) _screenStartModPos = _screenLastPos - v * (_clampLength / len);
}

TouchInfo TouchBase::MakeInfo(TouchState state) const {
    TouchInfo info;
    info.StartPos = _screenStartPos;
    info.StartModPos = _screenStartModPos;
    info.PrevPos = _screenBeforePos;
    info.LastPos = _screenLastPos;
    info.ToScreenRatio = 1.0f / ScreenWidth();
    info.ClampLength = _clampLength;
    info.State = state;
    info.TouchUICount = static_cast<int>(LastTouchRayCastResult.size());
    info.isTouchUI = info.TouchUICount > 0;
    return info;
}

void TouchBase::ShowPad(bool show) {
    _isPadShown = show && _isDispPad;
    if (platform::Transform* ring = UI_TapRing.get()) ring->gameObject()->SetActive(_isPadShown);
    if (platform::Transform* knob = UI_TapStick.get()) knob->gameObject()->SetActive(_isPadShown);
}
