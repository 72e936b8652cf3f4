#include "platform/Input.h"

namespace platform {
namespace {
struct PointerEvent {
    TouchPhase phase;
    Vector2 pos;
};
struct InputState {
    std::vector<PointerEvent> queued;
    bool down = false, pressed = false, released = false;
    bool hasTouch = false;
    Touch touch;
    Vector2 pos;
    int width = 1080, height = 1920;
};
InputState& S() {
    static InputState s;
    return s;
}
}  // namespace

void Input::QueuePointer(TouchPhase phase, Vector2 position) { S().queued.push_back({phase, position}); }
void Input::SetScreenSize(int width, int height) {
    S().width = width;
    S().height = height;
}
int Input::screenWidth() { return S().width; }
int Input::screenHeight() { return S().height; }

void Input::BeginFrame() {
    InputState& s = S();
    s.pressed = s.released = false;
    Vector2 before = s.pos;
    bool wasDown = s.down;
    if (s.hasTouch && (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled))
        s.hasTouch = false;
    for (const PointerEvent& e : s.queued) {
        s.pos = e.pos;
        if (e.phase == TouchPhase::Began) {
            s.down = true;
            s.pressed = true;
        } else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
            s.down = false;
            s.released = true;
        }
    }
    // One touch per frame summarises the finger: a press and release in the same frame still
    // shows as began, and the release follows on the next frame.
    if (s.pressed) {
        s.touch = {0, s.pos, {0, 0}, TouchPhase::Began};
        s.hasTouch = true;
        if (s.released)
            s.down = true, s.queued.assign(1, {TouchPhase::Ended, s.pos}), s.released = false;
        else
            s.queued.clear();
        return;
    }
    s.queued.clear();
    if (s.released) {
        s.touch = {0, s.pos, s.pos - before, TouchPhase::Ended};
        s.hasTouch = true;
    } else if (s.down && wasDown) {
        Vector2 d = s.pos - before;
        s.touch = {0, s.pos, d, d.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary};
        s.hasTouch = true;
    }
}

void Input::Reset() { S() = InputState{}; }

int Input::touchCount() { return S().hasTouch ? 1 : 0; }
Touch Input::GetTouch(int index) { return S().touch; }
bool Input::GetMouseButton(int button) { return button == 0 && S().down; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pressed; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().released; }
Vector2 Input::mousePosition() { return S().pos; }

}  // namespace platform
