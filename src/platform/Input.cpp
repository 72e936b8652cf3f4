#include "platform/Input.h"

#include <cstddef>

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

Input::QueueObserver& Observer() {
    static Input::QueueObserver observer;
    return observer;
}
}  // namespace

void Input::QueuePointer(TouchPhase phase, Vector2 position) {
    if (const QueueObserver& o = Observer(); o && !o(phase, position)) return;
    S().queued.push_back({phase, position});
}
void Input::SetQueueObserver(QueueObserver observer) { Observer() = std::move(observer); }
void Input::SetScreenSize(int width, int height) {
    S().width = width;
    S().height = height;
}
int Input::screenWidth() { return S().width; }
int Input::screenHeight() { return S().height; }

void Input::BeginFrame() {
    InputState& s = S();
    s.pressed = s.released = false;
    const Vector2 before = s.pos;
    const bool wasDown = s.down;
    if (s.hasTouch && (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled))
        s.hasTouch = false;
    // One touch per frame summarises the finger, so each press and each lift gets a frame of its
    // own, in the order they came: the events after one wait for the next frame. A tap pressed
    // and released within one frame thus presses in this frame and lifts in the next, and two
    // taps in one frame are two taps. Moves before a press or a lift merge into it.
    size_t used = 0;
    TouchPhase lift = TouchPhase::Ended;
    while (used < s.queued.size()) {
        const PointerEvent& e = s.queued[used++];
        s.pos = e.pos;
        if (e.phase == TouchPhase::Began) {
            s.down = true;
            s.pressed = true;
            break;
        }
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
            s.down = false;
            s.released = true;
            lift = e.phase;
            break;
        }
    }
    // Erasing from the front keeps the vector's storage: no allocation per frame.
    s.queued.erase(s.queued.begin(), s.queued.begin() + static_cast<std::ptrdiff_t>(used));

    if (s.pressed) {
        s.touch = {0, s.pos, {0, 0}, TouchPhase::Began};
        s.hasTouch = true;
    } else if (s.released) {
        s.touch = {0, s.pos, s.pos - before, lift};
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
