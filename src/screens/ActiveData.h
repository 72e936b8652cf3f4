#pragma once
// Objects of a screen that appear or disappear when the owning screen starts and when the play
// starts.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"

struct ActiveData {
    std::vector<platform::Ref<platform::GameObject>> NonActiveOnAwakeObjs;
    std::vector<platform::Ref<platform::GameObject>> ActiveOnStartGameObjs;
    std::vector<platform::Ref<platform::GameObject>> NonActiveOnStartGameObjs;

    // Hides the awake list and waits for the play to start. The start handler holds copies of the
    // lists, so a screen closed before the start leaves nothing behind to reach.
    void Init();
};
