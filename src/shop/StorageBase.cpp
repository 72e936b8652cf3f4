/*
 * Adds and removes items at the back of one vector and tells listeners about each change, while a
 * peek tells no one.
 */
#include "shop/StorageBase.h"

bool StorageBase::TryReceiveRequest(ICarried* item) {
    if (!item || Count() >= _maxCount) return false;
    _carriedStack.push_back(item);
    // Invoked after the push, so listeners find the item already included in Count.
    _onReceive.Invoke(item);
    return true;
}

bool StorageBase::TrySupplyRequest(CarriedPtr& out, int SupplyCount) {
    out.reset();
    if (_carriedStack.empty()) return false;
    ICarried* item = _carriedStack.back();
    // Removed before listeners run, so they see the reduced count.
    _carriedStack.pop_back();
    out = Borrow(item);
    _onSupply.Invoke(item);
    return true;
}

bool StorageBase::TryPeek(CarriedPtr& out) {
    out.reset();
    if (_carriedStack.empty()) return false;
    out = Borrow(_carriedStack.back());
    return true;
}

void StorageBase::AddEvent(Callback onReceive, Callback onSupply) {
    if (onReceive) _onReceive.Add(std::move(onReceive));
    if (onSupply) _onSupply.Add(std::move(onSupply));
}
