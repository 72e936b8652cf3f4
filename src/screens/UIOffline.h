#pragma once
// The connectivity gate: a check that waits until the device is online, and the offline screen
// with its try-again button that covers the game meanwhile.
#include <functional>

#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"

class UIOffline : public platform::Component {
  public:
    // The last check found the device online; false from the start of every check.
    static inline bool IsOnline = false;

    platform::Ref<platform::ui::Button> _btnTryAgain;

    // The one connectivity gate: probes the network (NetworkCheck) and waits until online. With
    // timeout > 0 and no answer by then, runs onTimeout and goes on waiting. Runs onSuccess once
    // online. The probe and the delay run on mb too.
    static platform::Co CheckFlow(platform::Ref<platform::Component> mb, float timeout,
                                  std::function<void()> onTimeout, std::function<void()> onSuccess);
    static platform::Co Delay(float seconds, std::function<void()> endAction);

    // Arms the try-again button: each tap restarts the check, without a time-out, and runs
    // onSuccess once online. A later call replaces the action, so the button never piles up
    // checks.
    void Activate(std::function<void()> onSuccess);
    void TryAgain();
    bool IsChecking() const;

  private:
    std::function<void()> _onSuccess;
    platform::Coroutine _check;
    bool _armed = false;
};
