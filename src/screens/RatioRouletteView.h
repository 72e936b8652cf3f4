#pragma once
// What a roulette shows and listens to: the needle's pivot, which turns about the view axis, and
// an optional stop button.
#include <functional>
#include <utility>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"

class RatioRouletteView {
  public:
    platform::Ref<platform::Transform> _arrowRotateCenter;
    platform::Ref<platform::ui::Button> _stopButton;
    std::function<void()> _stopCallbackAction;

    // The stop button runs action from now on (replacing what it ran before).
    void SetStopAction(std::function<void()> action) {
        _stopCallbackAction = std::move(action);
        if (!_stopButton) return;
        _stopButton->onClick.Clear();
        // The view is held by value inside its roulette, so the listener goes through the
        // button's own object rather than a pointer to this view.
        _stopButton->onClick.Add([fn = _stopCallbackAction] {
            if (fn) fn();
        });
    }
    void ClearStopAction() {
        _stopCallbackAction = nullptr;
        if (_stopButton) _stopButton->onClick.Clear();
    }
    void SetArrowAngle(float degrees) {
        if (_arrowRotateCenter) _arrowRotateCenter->SetLocalEulerAngles(platform::Vector3(0, 0, degrees));
    }
};
