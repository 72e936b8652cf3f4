#pragma once
// One finger's touch as the avatar and the stick see it. Positions are screen pixels, origin
// bottom-left.
#include <cstdint>

#include "platform/Math.h"

enum class TouchState : int32_t { none = 0, start = 1, move = 2, end = 3, stay = 4 };

// One raw event of a frame.
struct TouchEvent {
    TouchState state = TouchState::none;
    platform::Vector3 screenPos{};  // z is 0 for touches
};

// The snapshot handed to listeners.
struct TouchInfo {
    platform::Vector3 StartPos{};     // where the finger went down
    platform::Vector3 StartModPos{};  // the stick centre, pulled along behind the finger
    platform::Vector3 PrevPos{};
    platform::Vector3 LastPos{};
    float ToScreenRatio = 0;  // 1 / screen width
    float ClampLength = 0;    // the stick radius
    TouchState State = TouchState::none;
    bool isTouchUI = false;
    int TouchUICount = 0;
};
