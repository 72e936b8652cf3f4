#pragma once
// Base of the screens that report when they are finished.
#include <functional>

#include "platform/Component.h"

// How a screen ends: it removes itself, or it sets IsDone and its opener removes it.
enum class UICloseType : int32_t { Remove = 0, Wait = 1 };

class UIBase : public platform::Component {
  public:
    // Raised by the registry just before the screen is destroyed.
    std::function<void()> OnClose;

    bool IsDone() const { return _isDone; }
    void SetIsDone(bool done) { _isDone = done; }

  protected:
    bool _isDone = false;
};
