/*
 * Redraws the coin counter on each Const::CoinRefresh event while enabled, and once in Start.
 */
#include "screens/UICoin.h"

#include "play/Const.h"

void UICoin::OnEnable() {
    if (_isRegister) return;
    // The Ref goes empty if the component is destroyed, so a late event does nothing; the token is
    // what OnDisable needs to unsubscribe.
    _token = Const::CoinRefresh.Add([self = platform::Ref<UICoin>(this)] {
        if (self) self->UpdateCoin();
    });
    _isRegister = true;
}

void UICoin::OnDisable() {
    if (!_isRegister) return;
    Const::CoinRefresh.Remove(_token);
    _isRegister = false;
}

void UICoin::Start() {
    _coinviewAnimationManager = std::make_unique<CoinviewAnimationManager>(this);
    UpdateCoin();
}

void UICoin::UpdateCoin() {
    if (!_coinviewAnimationManager) return;  // not started yet: Start shows the balance
    const auto [value, unit] = Const::Coin.GetValueAndUnit();
    _coinviewAnimationManager->UpdateCoinView(_coinview.get(), value, unit, CoinIcon.get());
}
