#pragma once
// Touch and mouse input for one finger, read once per frame. The window, the browser or a
// script queue events in the order they happened; the engine moves them into the frame at its
// input step, one press or one lift a frame (the rest wait), so no tap is ever merged away.
#include <functional>
#include <vector>

#include "platform/EnumTable.h"
#include "platform/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
// The words touch scripts and recordings write for a phase. Stationary has none: a finger that
// rests is written as a move.
inline constexpr auto TouchPhaseWords = EnumNames<TouchPhase>({
    {TouchPhase::Began, "start"},
    {TouchPhase::Moved, "move"},
    {TouchPhase::Ended, "end"},
    {TouchPhase::Canceled, "cancel"},
});

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // Queue a pointer event for the next frame (screen pixels, origin bottom-left).
    static void QueuePointer(TouchPhase phase, Vector2 position);
    // Sees every event as it is queued, before it is; an event it answers false to is dropped. A
    // recorder keeps what the window or a script gave; a replay in the window drops the mouse.
    // Outlives Reset; an empty function removes it.
    using QueueObserver = std::function<bool(TouchPhase, Vector2)>;
    static void SetQueueObserver(QueueObserver observer);
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    // The engine's input step.
    static void BeginFrame();
    static void Reset();
};

}  // namespace platform
