/*
 * Moves money between an integer balance and DummyCash tokens: receiving adds a token's value,
 * supplying mints one and subtracts it, and listeners are told after the balance has changed.
 */
#include "shop/WalletStorage.h"

#include <algorithm>
#include <memory>

#include "persistence/ParameterContainer.h"
#include "platform/BlockPool.h"

int WalletStorage::PayCount() {
    return ParameterContainer::Inst ? ParameterContainer::Inst->GameSetting.PayCount
                                    : GameSettings{}.PayCount;
}

int WalletStorage::ChunkOf(int amount) {
    // The exact ceiling of the real quotient, in integers so large amounts do not lose digits.
    const long long divisor = std::max(1, PayCount());
    const long long a = amount;
    // Division truncates toward zero, so only positive amounts need the extra one. With a divisor
    // of 10, 41 gives 4 and becomes 5, 40 stays 4, and -41 is already rounded up to -4.
    long long q = a / divisor;
    if (a % divisor != 0 && a > 0) ++q;
    return static_cast<int>(q);
}

bool WalletStorage::TryReceiveRequest(ICarried* item) {
    if (Value >= _maxCount) return false;
    auto* cash = dynamic_cast<DummyCash*>(item);
    if (!cash) return false;
    Value += cash->Value;
    _onReceive.Invoke(cash);
    return true;
}

bool WalletStorage::TrySupplyRequest(CarriedPtr& out, int SupplyCount) {
    out.reset();
    if (Value <= 0) return false;
    // Capping at Value keeps the subtraction from going below zero: asking for 50 with 30 held
    // mints 30.
    auto cash = platform::MakePooledShared<DummyCash>(std::min(std::max(SupplyCount, 0), Value));
    Value -= cash->Value;
    out = cash;
    _onSupply.Invoke(cash.get());
    return true;
}

bool WalletStorage::TryPeek(CarriedPtr& out) {
    out.reset();
    if (Value <= 0) return false;
    out = platform::MakePooledShared<DummyCash>(ChunkOf(Value));
    return true;
}

void WalletStorage::AddEvent(Callback onReceive, Callback onSupply) {
    if (onReceive) _onReceive.Add(std::move(onReceive));
    if (onSupply) _onSupply.Add(std::move(onSupply));
}
