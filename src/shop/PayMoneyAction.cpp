#include "shop/PayMoneyAction.h"

#include <algorithm>
#include <climits>

#include "play/Const.h"
#include "shop/ColliderInfo.h"
#include "shop/CollisionDetail.h"
#include "shop/DummyCash.h"
#include "shop/ICount.h"
#include "shop/IReceive.h"
#include "shop/WalletStorage.h"
#include "sound/AudioManager.h"

namespace {
int CapacityOf(IReceive* receiver) {
    auto* count = dynamic_cast<ICount*>(receiver);
    return count ? count->Capacity() : 0;
}
// The balance as whole coins; a balance beyond int range pays like the largest int.
int WholeCoins() {
    const float coin = Const::Coin.Value;
    if (!(coin > 0)) return 0;
    if (coin >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(coin);
}
}  // namespace

PayMoneyAction::PayMoneyAction(::Human* human, ColliderInfo* info)
    : PassActionBase(human, info, gs().MoneyPayMoveTime, gs().MoneyPayInterval) {
    if (CanMove()) FixChunk();
}

void PayMoneyAction::FixChunk() {
    _unitValue = WalletStorage::ChunkOf(CapacityOf(_dtl->Receiver));
    _isChunkFixed = true;
}

bool PayMoneyAction::CanMove() {
    if (!_dtl || !_dtl->Receiver) return false;
    return Const::Coin.Value > 0 && _dtl->Receiver->CanReceive(Iam);
}

void PayMoneyAction::OnMoveStart() {
    // Made while it could not pay (no coins yet): the chunk is taken when paying really starts,
    // so that it does not pay nothing forever.
    if (!_isChunkFixed) FixChunk();
    platform::GameObject* money = SpawnMoney(MoneyPos());
    _moveItem = money;
    if (money) FlyMoney(money, ShopObject::MoveData(money->transform(), AreaPos()));
}

void PayMoneyAction::OnMoveEnd() {
    if (!_dtl || !_dtl->Receiver) return;
    const int pay = std::max(0, std::min({CapacityOf(_dtl->Receiver), _unitValue, WholeCoins()}));
    DummyCash cash(pay);
    // Spent only once the receiver has taken it, so a refusal costs nothing.
    if (_dtl->Receiver->TryReceiveRequest(&cash)) {
        Const::UseCoin(static_cast<float>(pay));
        if (Iam == ColliderID::Player && pay > 0) AudioManager::PlaySE(SE::PayCoin);
    }
}
