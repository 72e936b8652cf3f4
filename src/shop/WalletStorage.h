#pragma once
// An amount of money with a ceiling. Money moves through the hand-over calls as DummyCash tokens:
// TrySupplyRequest and TryPeek mint a token owned by the returned CarriedPtr, TryReceiveRequest
// takes the value of any DummyCash it is given (and refuses everything else).
#include <functional>

#include "platform/Event.h"
#include "shop/DummyCash.h"
#include "shop/ICount.h"
#include "shop/IReceive.h"
#include "shop/ISupply.h"

class WalletStorage : public ICount, public ISupply, public IReceive {
  public:
    using Callback = std::function<void(ICarried*)>;

    WalletStorage() = default;
    explicit WalletStorage(int maxCount) : _maxCount(maxCount) {}
    ~WalletStorage() override = default;

    int Value = 0;  // the amount held

    int Count() const override { return Value; }
    int MaxCount() const override { return _maxCount; }
    void SetMaxCount(int maxCount) { _maxCount = maxCount; }
    int Capacity() const override { return _maxCount - Value; }
    bool IsFull() const override { return Value >= _maxCount; }
    void UpdateAmount(int fullAmount) { _maxCount = fullAmount; }

    // GameSettings::PayCount of the loaded parameter asset; 10 when none is loaded.
    static int PayCount();
    // One payment chunk of an amount: amount / PayCount rounded up (at least a divisor of 1).
    static int ChunkOf(int amount);

    bool CanReceive(ColliderID carrierID) override { return Value < _maxCount; }
    bool CanSupply(ColliderID carrierID) override { return Value > 0; }

    // Adds the token's value without clamping: a receiver may end above MaxCount.
    bool TryReceiveRequest(ICarried* item) override;
    // A token of min(SupplyCount, Value); a SupplyCount below 0 counts as 0.
    bool TrySupplyRequest(CarriedPtr& out, int SupplyCount) override;
    // A token of one payment chunk of Value, without taking it.
    bool TryPeek(CarriedPtr& out) override;

    void AddEvent(Callback onReceive, Callback onSupply);
    platform::Event<ICarried*>& OnReceive() { return _onReceive; }
    platform::Event<ICarried*>& OnSupply() { return _onSupply; }

  protected:
    int _maxCount = 0;
    platform::Event<ICarried*> _onSupply;
    platform::Event<ICarried*> _onReceive;
};
