#pragma once
// A last-in, first-out stack of items with a capacity. Facilities place an arriving item by the
// count at its arrival, so the list order is the visual order: the last element is the top.
// Refusals are silent: a full stack or an empty one answers false and nothing changes.
#include <functional>
#include <vector>

#include "platform/BlockPool.h"
#include "platform/Event.h"
#include "shop/ICount.h"
#include "shop/IReceive.h"
#include "shop/ISupply.h"

class StorageBase : public ICount, public ISupply, public IReceive {
  public:
    using Callback = std::function<void(ICarried*)>;

    StorageBase() = default;
    explicit StorageBase(int maxCount) : _maxCount(maxCount) {}
    ~StorageBase() override = default;

    int Count() const override { return static_cast<int>(_carriedStack.size()); }
    int MaxCount() const override { return _maxCount; }
    void SetMaxCount(int maxCount) { _maxCount = maxCount; }
    int Capacity() const override { return _maxCount - Count(); }
    bool IsFull() const override { return Count() >= _maxCount; }
    void UpdateAmount(int fullAmount) { _maxCount = fullAmount; }

    bool CanReceive(ColliderID carrierID) override { return Count() < _maxCount; }
    bool CanSupply(ColliderID carrierID) override { return Count() > 0; }

    // Pushes the item on top whatever its kind. A null item is refused.
    bool TryReceiveRequest(ICarried* item) override;
    // One item per call, the top one; SupplyCount is not used by item stacks.
    bool TrySupplyRequest(CarriedPtr& out, int SupplyCount) override;
    bool TryPeek(CarriedPtr& out) override;

    // Appends each non-empty callback; subscribers accumulate.
    void AddEvent(Callback onReceive, Callback onSupply);
    platform::Event<ICarried*>& OnReceive() { return _onReceive; }
    platform::Event<ICarried*>& OnSupply() { return _onSupply; }

    // Bottom to top. Pooled: storages come and go with the characters made during play.
    using ItemList = std::vector<ICarried*, platform::PoolAllocator<ICarried*>>;
    const ItemList& Items() const { return _carriedStack; }

  protected:
    int _maxCount = 12;
    ItemList _carriedStack;
    platform::Event<ICarried*> _onSupply;
    platform::Event<ICarried*> _onReceive;
};
