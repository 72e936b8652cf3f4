/*
 * Turns a pile of money into coins, one chunk per round of Human::PassAction. The chunk size is
 * fixed once from the pile's count. The start of a move only launches the flying visual, while the
 * withdrawal from the supplier and the credit to the balance both happen at its end.
 */
#include "shop/GetMoneyAction.h"

#include <string>

#include "effects/EffectManager.h"
#include "platform/Time.h"
#include "play/Const.h"
#include "shop/ColliderInfo.h"
#include "shop/CollisionDetail.h"
#include "shop/DummyCash.h"
#include "shop/Human.h"
#include "shop/ICount.h"
#include "shop/ISupply.h"
#include "shop/WalletStorage.h"
#include "sound/AudioManager.h"

namespace {
// A supplier that does not implement ICount counts as empty.
int CountOf(ISupply* supplier) {
    auto* count = dynamic_cast<ICount*>(supplier);
    return count ? count->Count() : 0;
}
}  // namespace

GetMoneyAction::GetMoneyAction(::Human* human, ColliderInfo* info)
    : PassActionBase(human, info, gs().MoneyPayMoveTime, gs().MoneyPayInterval) {
    if (CanMove()) FixChunk();
}

// Later chunks keep this size, however the pile changes meanwhile.
void GetMoneyAction::FixChunk() {
    _totalValue = CountOf(_dtl->Supplier);
    _unitValue = WalletStorage::ChunkOf(_totalValue);
    _isChunkFixed = true;
}

bool GetMoneyAction::CanMove() {
    if (!_dtl || !_dtl->Supplier) return false;
    return _dtl->Supplier->CanSupply(Iam);
}

void GetMoneyAction::OnMoveStart() {
    // Made at an empty pile (waiting at the register for its first sale): the chunk is taken
    // when money is first there, so that it does not collect nothing forever.
    if (!_isChunkFixed) FixChunk();
    platform::GameObject* money = SpawnMoney(AreaPos());
    _moveItem = money;
    if (money) FlyMoney(money, ShopObject::MoveData(money->transform(), _moneyPosTr.get(), {}));
}

void GetMoneyAction::OnMoveEnd() {
    if (!_dtl || !_dtl->Supplier) return;
    CarriedPtr got;
    if (_dtl->Supplier->TrySupplyRequest(got, _unitValue)) {
        if (auto* cash = dynamic_cast<DummyCash*>(got.get())) {
            // The credit is the token's own value rather than _unitValue, so the balance gains
            // what the supplier handed out.
            Const::GetCoin(static_cast<float>(cash->Value), CoinWay::Undefined);
            if (Iam == ColliderID::Player) {
                Const::Session::NoteBanknote(platform::Time::unscaledTimeAsDouble());
                AudioManager::PlaySE(SE::Coin);
            }
        }
    }
    // Read after the withdrawal, so the chunk that takes the pile to 0 also brings up the text.
    if (CountOf(_dtl->Supplier) == 0 && EffectManager::Inst) {
        platform::Vector3 at = Human ? Human->transform()->position() : AreaPos();
        std::string text(1, '$');  // appended: GCC 12 misreads "$" + text as an overlapping copy
        text += std::to_string(_totalValue);
        EffectManager::Inst->CreateFlyText(std::move(text), at, 0, 1);
    }
}
