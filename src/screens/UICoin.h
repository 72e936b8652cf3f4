#pragma once
// The coin counter: shows the balance with a rolling count and a pulsing icon.
#include <memory>

#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/ui/Graphic.h"
#include "screens/CoinviewAnimationManager.h"
#include "screens/UIBase.h"

class UICoin : public UIBase {
  public:
    platform::Ref<platform::ui::Text> _coinview;
    platform::Ref<platform::Transform> CoinIcon;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void UpdateCoin();

    bool IsRegistered() const { return _isRegister; }

  private:
    std::unique_ptr<CoinviewAnimationManager> _coinviewAnimationManager;
    bool _isRegister = false;
    platform::EventToken _token = 0;
};
