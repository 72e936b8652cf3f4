/*
 * Runs a customer's shopping trip as one coroutine, Buy(), which Start() launches last, once the
 * basket, the listeners and the first choice are set up. Most stages set a destination, let a
 * frame pass, then poll distance, floor or basket before moving on. Customers share two maps on
 * Game: one gives the stand for an item, the other counts those heading there, raised by
 * InitBuyInfo() and lowered when the basket is full. The Human walks and takes the eggs, while the
 * basket's events refresh the balloon and the count that the take loop polls.
 */
#include "shop/Customer.h"

#include <string>

#include "framework/SingleCoroutineManager.h"
#include "persistence/AssetContainer.h"
#include "platform/BlockPool.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/NavAgent.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "play/Game.h"
#include "shop/CashRegister.h"
#include "shop/ColliderInfo.h"
#include "shop/CollisionDetail.h"
#include "shop/CustomerStorage.h"
#include "shop/Human.h"
#include "shop/IDestCustomer.h"
#include "shop/ShopBalloon.h"

using platform::Ref;
using platform::Vector3;

namespace {

constexpr float kArrivedDistance = 0.1f;
constexpr float kNearRegisterDistance = 2.0f;

}  // namespace

Customer::Customer() = default;
Customer::~Customer() = default;

void Customer::Start() {
    // The spawn position doubles as the exit: Buy() walks back here before the object is
    // destroyed.
    _entrancePos = transform()->position();
    Human* human = rf.Human.get();
    if (human) {
        human->Init();
        if (human->Agent) human->Agent->speed = MoveSpeed;
        if (!_balloon) _balloon = human->_balloon;
    }

    // Must come before the basket is made, because BuyItemCount sizes it. If no stand has room,
    // the basket starts at the default of 1 and Buy() resizes it later.
    _hasBuyInfo = InitBuyInfo();

    _storage = platform::MakePooledShared<CustomerStorage>(BuyItemCount);
    _storage->AddEvent([this](ICarried* item) { OnReceive(item); },
                       [this](ICarried* item) { OnSupply(item); });
    if (human) {
        human->SetStorage(_storage);
        human->Iam = ColliderID::Customer;
        human->AddListenner([this](ColliderInfo* info) { OnEnter(info); }, [this] { OnExit(); });
    }

    StartCoroutine(Buy());
}

bool Customer::InitBuyInfo() {
    Game* game = Game::Inst();
    std::vector<ItemID, platform::PoolAllocator<ItemID>> candidates;
    candidates.reserve(_buyItemList.size());
    for (ItemID id : _buyItemList) {
        auto stand = game->DestCustomerDic.find(id);
        if (stand == game->DestCustomerDic.end() || !stand->second) continue;
        auto count = game->DestCustomerCountDic.find(id);
        // An item without an entry counts as zero. Looking it up with find keeps this check from
        // adding entries to the map.
        const int heading = count == game->DestCustomerCountDic.end() ? 0 : count->second;
        if (heading < MaxCustomersPerStand) candidates.push_back(id);
    }
    if (candidates.empty()) return false;

    BuyItemID = candidates[platform::Random::Range(0, static_cast<int>(candidates.size()))];
    // The upper bound is exclusive, so this gives 1, 2 or 3.
    BuyItemCount = platform::Random::Range(1, 4);
    // The place is claimed in the same call that found it, so the next customer to choose already
    // sees it. With two heading there, this makes three and closes the stand to others.
    AddDestCount(+1);
    UpdateBalloon(BuyItemCount);
    // Asked for once and kept, since each request moves the stand on to its next place. Walking
    // back after a push therefore aims at the same spot.
    _buyDestination = GetSalesFloorPos();
    return true;
}

Vector3 Customer::GetSalesFloorPos() const {
    Game* game = Game::Inst();
    auto stand = game->DestCustomerDic.find(BuyItemID);
    if (stand == game->DestCustomerDic.end() || !stand->second) return transform()->position();
    return stand->second->GetCustomerDestPos();
}

void Customer::AddDestCount(int count) { Game::Inst()->DestCustomerCountDic[BuyItemID] += count; }

void Customer::UpdateBalloon() {
    if (!_storage) return;
    // Shows what is still wanted: a basket for 3 holding 1 gives "2".
    UpdateBalloon(std::nullopt, std::to_string(_storage->MaxCount() - _storage->Count()));
}

void Customer::UpdateBalloon(int capacity) {
    std::string icon;
    if (AssetContainer* assets = AssetContainer::Inst) icon = assets->Sprite.IconDic[BuyItemID];
    UpdateBalloon(std::move(icon), std::to_string(capacity));
}

// The basket changes only by a receive or a supply, each told right after it: the count kept
// here is the basket's from then on.
void Customer::OnReceive(ICarried*) {
    _inBasket = _storage->Count();
    UpdateBalloon();
}
void Customer::OnSupply(ICarried*) {
    _inBasket = _storage->Count();
    UpdateBalloon();
}

void Customer::WalkTo(Vector3 pos) {
    if (Human* human = rf.Human.get()) human->SetDestination(pos);
}

float Customer::RemainingDistance() const {
    Human* human = rf.Human.get();
    platform::NavAgent* agent = human ? human->Agent.get() : nullptr;
    // Without an agent the distance reads as zero, so the waits in Buy() count the customer as
    // arrived instead of hanging.
    return agent ? agent->remainingDistance() : 0.0f;
}

bool Customer::IsAtBuyStand() const {
    Human* human = rf.Human.get();
    const CollisionDetail* dtl = human ? human->_dtl.get() : nullptr;
    // Tests only the Human's current detail, unlike BackOnBuyStand(), which searches its whole
    // list of entered areas.
    return dtl && dtl->ID == ColliderID::DisplayStand && dtl->TreatedItemID == BuyItemID;
}

bool Customer::Taking() const {
    const Human* human = rf.Human.get();
    const Util::SingleCoroutineManager* queue = human ? human->ItemQueue() : nullptr;
    // Queued actions count as well as the running one, so a take that is still waiting its turn is
    // not mistaken for one that has ended.
    return queue && (queue->IsProcessing() || queue->QueuedCount() > 0);
}

bool Customer::BackOnBuyStand() const {
    const Human* human = rf.Human.get();
    if (!human) return false;
    for (const auto& ref : human->ColInfoList()) {
        const ColliderInfo* info = ref.get();
        const CollisionDetail* dtl = info ? info->Detail.get() : nullptr;
        if (dtl && dtl->ID == ColliderID::DisplayStand && dtl->TreatedItemID == BuyItemID) return true;
    }
    return false;
}

platform::Co Customer::Buy() {
    if (!rf.Human) co_return;
    // Spawned while every stand already has its share of customers: wait for a place.
    while (!_hasBuyInfo) {
        co_await platform::Wait(ActionInterval());
        _hasBuyInfo = InitBuyInfo();
        if (_hasBuyInfo && _storage) _storage->UpdateAmount(BuyItemCount);
    }

    WalkTo(_buyDestination);
    // Gives the agent a frame to take up the new destination. Read at once, the distance could
    // still be the old one and pass for an arrival.
    co_await platform::NextFrame();
    co_await platform::WaitUntil([this] { return RemainingDistance() <= kArrivedDistance; });
    co_await platform::WaitUntil([this] { return IsAtBuyStand(); });

    if (Human* human = rf.Human.get()) {
        human->StopMove();
        human->CheckCarryAction();
    }
    // Pushed off the stand's floor before it has all it wants (a crowd at the stand, a clerk
    // passing), the take ends: walk back and take again once on the floor, or it waits forever
    // and the queue behind it with it.
    for (;;) {
        // Wakes on a full basket or an ended take; the next line tells which. Wanting 3 and
        // holding 1 when the take ends, the customer goes round again for the other 2.
        co_await platform::WaitUntil([this] { return _inBasket >= BuyItemCount || !Taking(); });
        if (_storage->Count() >= BuyItemCount) break;
        WalkTo(_buyDestination);
        co_await platform::NextFrame();
        co_await platform::WaitUntil([this] { return BackOnBuyStand(); });
        if (Human* human = rf.Human.get()) {
            human->StopMove();
            human->CheckCarryAction();
        }
    }
    co_await platform::Wait(ActionInterval());

    // Frees the place before the walk to the register, so queueing customers don't keep others
    // from the stand. BuyItemID must still be the item that was counted up, or the wrong entry
    // drops.
    AddDestCount(-1);
    SetBalloonActive(false);
    if (Human* human = rf.Human.get()) human->StopMove();
    co_await platform::WaitUntil([] { return static_cast<bool>(Game::Inst()->CashRegister); });
    WalkTo(Game::Inst()->CashRegister->RegisterPos());
    co_await platform::NextFrame();
    co_await platform::WaitUntil([this] { return RemainingDistance() <= kNearRegisterDistance; });

    if (CashRegister* reg = Game::Inst()->CashRegister.get()) {
        // Joins the line from up to 2 units away, then heads for the line-up position instead of
        // the register itself.
        reg->AddLine(this);
        WalkTo(reg->LineUpPos());
    }
    co_await platform::NextFrame();
    co_await platform::WaitUntil([this] { return RemainingDistance() <= kArrivedDistance; });
    if (Human* human = rf.Human.get()) human->StopMove();
    co_await platform::WaitUntil([this] { return AccountEndToken.IsEnd; });

    WalkTo(_entrancePos);
    co_await platform::NextFrame();
    co_await platform::WaitUntil([this] { return RemainingDistance() <= kArrivedDistance; });

    // Raised before the object is destroyed, so listeners run while the customer still exists.
    Game::Inst()->OnCustomerLeave.Invoke();
    platform::Destroy(gameObject());
}
