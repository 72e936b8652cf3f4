#pragma once
// The idle-cash screen: one coin per whole minute since the last reckoning, boosted for a
// rewarded video.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "screens/UIIdleCashView.h"

class UIIdleCash : public platform::Component {
  public:
    platform::Ref<UITemplate::UIIdleCash> _uiIdleCash;
    bool _isRWD = false;

    // False the first time (the clock is stamped then, so the next launch can be reckoned).
    static bool CanGetIdleCash();
    static void SaveLastBootTime();
    // Whole minutes since the stamp; 0 when there is none or the clock went back.
    static int32_t IdleMinutes();

    void Start() override;
};
