/*
 * Runs the checkout as a coroutine that keeps going while an operator stands at the register.
 * Activate queues Accounting, which takes waiting customers one at a time, hands each to Serve and
 * then moves the rest of the line up. Serve packs the basket into a box and puts the takings in
 * _storage, the figure that counts as the money; the banknotes in CashList only picture it. Taking
 * money from _storage leads to OnCashTaken, which thins the notes and saves the remainder. Init
 * comes first, since it makes the coroutine manager and wires both floors.
 */
#include "shop/CashRegister.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "framework/SingleCoroutineManager.h"
#include "persistence/ParameterContainer.h"
#include "platform/BlockPool.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "play/Game.h"
#include "shop/ActivationFloor.h"
#include "shop/CarryItem.h"
#include "shop/CollisionDetail.h"
#include "shop/Customer.h"
#include "shop/CustomerStorage.h"
#include "shop/Human.h"
#include "sound/AudioManager.h"

using platform::GameObject;
using platform::Quaternion;
using platform::Ref;
using platform::Transform;
using platform::Vector3;

namespace {

// World distance between neighbours in the line. Init scales _dir by it, so a place in the line is
// simply the head plus _dir times the index.
constexpr float kQueueSpacing = 1.5f;

int PriceOf(ItemID id) {
    int32_t price = 0;
    if (ParameterContainer* p = ParameterContainer::Inst)
        if (p->GameSetting.PriceData.TryGet(id, price)) return price;
    return 1;  // an item without a price still pays something
}

}  // namespace

CashRegister::CashRegister() = default;
CashRegister::~CashRegister() = default;

void CashRegister::Init() {
    _corMgr = std::make_unique<Util::SingleCoroutineManager>(this);
    Game::Inst()->CashRegister = this;

    // With either point unset the line falls back to one unit per place along z. If the two points
    // coincide there is no direction to normalize, so _dir becomes zero and everyone is sent to
    // the head.
    _dir = Vector3{0, 0, 1};
    if (_rf.AccountingPoint && _rf.DirTr) {
        Vector3 d = _rf.DirTr->position() - _rf.AccountingPoint->position();
        _dir = d.magnitude() < 1e-5f ? Vector3::zero() : d.normalized() * kQueueSpacing;
    }

    _storage.Init(0);
    if (!_cashSubscribed) {
        _storage.AddEvent(nullptr, [this](ICarried* item) { OnCashTaken(item); });
        _cashSubscribed = true;
    }

    if (ActivationFloor* spot = _rf._activationFloor.get()) {
        auto dtl = std::make_shared<CollisionDetail>();
        dtl->ID = ColliderID::CashRegister;
        dtl->TriggerType = TriggerType::Immidiate;
        spot->Init(dtl);
        spot->AddActivate(this);
    }
    // The money area gets a supplier but no listener: standing here hands out cash and does not
    // switch serving on, unlike the operator spot above.
    if (ActivationFloor* cash = _rf._cashActivationFloor.get()) {
        auto dtl = std::make_shared<CollisionDetail>();
        dtl->ID = ColliderID::CashRegister;
        dtl->TreatedItemID = ItemID::Money;
        dtl->Supplier = &_storage;
        cash->Init(dtl);
    }

    LoadItemCount();
}

void CashRegister::LoadItemCount() {
    // The saved figure is the money itself; the banknotes only show it, so they must not add to it.
    const int v = std::max(0, ReleaseData.ItemCount);
    _storage.Init(v + _storage.Value);
    // One note per full 100, so 250 shows two notes, 99 shows none and 5000 stops at ten.
    AddCashView(std::clamp(v / 100, 0, 10));
    _cashValueWhenLastAdd = _storage.Value;
}

void CashRegister::AddCashView(int len) {
    Transform* parent = _rf.CashPointTr.get();
    for (int i = 0; i < len; ++i) {
        // Continues from the notes already lying there, three to a layer. With the default
        // _cashSize, note 4 lies in layer 4 / 3 = 1 and column 4 % 3 = 1, which is y 0.2 and z
        // 0.3.
        const int k = static_cast<int>(CashList.size());
        GameObject* cash = nullptr;
        if (AssetContainer* assets = AssetContainer::Inst)
            cash = AssetContainer::Create(assets->Prefab.Money, parent, "Money");
        // Without a template the stack keeps a bare placeholder, so its layers stay in step.
        if (!cash) cash = GameObject::Create("Cash", parent);
        Transform* t = cash->transform();
        t->SetLocalPosition(
            {0, _cashSize.y * static_cast<float>(k / 3), _cashSize.z * static_cast<float>(k % 3)});
        t->SetLocalRotation(Quaternion::identity());
        CashList.emplace_back(cash);
    }
}

void CashRegister::AddCash(int value, int len) {
    AddCashView(len);
    // Multiplied in 64 bits so that a large price cannot overflow before the clamp brings the sum
    // back into int range. A price of 5 for 3 items adds three notes and 15 money.
    const int64_t takings = int64_t{value} * len;
    _storage.AddValue(static_cast<int>(std::clamp<int64_t>(takings, 0, std::numeric_limits<int>::max())));
    _cashValueWhenLastAdd = _storage.Value;
    // Notes hidden by an earlier partial collection show again with the fresh takings.
    UpdateStackedCashView();
}

void CashRegister::UpdateStackedCashView() {
    const size_t n = CashList.size();
    if (_cashValueWhenLastAdd <= 0 || n == 0) return;
    // Share of the money left since the last addition; note i of n shows while i / n is below it.
    // With four notes and 50 of 100 left, notes 0 and 1 stay and 2 and 3 are hidden. The early
    // return above keeps the divisor positive.
    const double ratio = static_cast<double>(_storage.Value) / _cashValueWhenLastAdd;
    for (size_t i = 0; i < n; ++i)
        if (GameObject* cash = CashList[i].get())
            cash->SetActive(static_cast<double>(i) / static_cast<double>(n) < ratio);
}

void CashRegister::ClearCash() {
    for (auto& cash : CashList)
        if (GameObject* obj = cash.get()) platform::Destroy(obj);
    CashList.clear();
}

// Hidden notes stay in CashList, so later notes keep their positions; only an empty stack destroys
// them. The base then goes back to 1, which keeps the ratio's divisor above zero.
void CashRegister::OnCashTaken(ICarried*) {
    UpdateStackedCashView();
    if (_storage.Value <= 0) {
        ClearCash();
        _cashValueWhenLastAdd = 1;
    }
    // Every chunk, so a player who steps off half-way finds only the rest at the next launch.
    SaveItemCount(std::max(0, _storage.Value));
}

void CashRegister::Activate() {
    if (!_activateCounter.Activate()) return;
    // Set before the routine's first step, which reads it.
    _isActivating = true;
    if (_corMgr) {
        _corMgr->Queue(Accounting());
        _corMgr->Start();
    }
    Game::Inst()->OnRegisterActive.Invoke(true);
}

void CashRegister::Inactivate() {
    if (!_activateCounter.Inactivate()) return;
    // Ending the token lets the running routine finish its current sale and stop at its next
    // check. Clearing the flag covers a routine that is still queued and has no token yet.
    if (_AcountEndToken) _AcountEndToken->End();
    _isActivating = false;
    Game::Inst()->OnRegisterActive.Invoke(false);
}

void CashRegister::AddLine(Customer* cus) { _accoutingQueue.emplace_back(cus); }

Vector3 CashRegister::GetLineUpPos(int id) const {
    Vector3 head = _rf.AccountingPoint ? _rf.AccountingPoint->position() : transform()->position();
    return head + _dir * static_cast<float>(id);
}

Vector3 CashRegister::RegisterPos() const {
    return _rf.DirTr ? _rf.DirTr->position() : transform()->position();
}

Vector3 CashRegister::GetClerkDestPos() {
    return _rf.ClerkDestTr ? _rf.ClerkDestTr->position() : transform()->position();
}

platform::Co CashRegister::Accounting() {
    // Each run holds its own token, so a later run that replaces the member cannot revive this
    // one.
    auto token = platform::MakePooledShared<EndToken>();
    _AcountEndToken = token;
    // Queued behind a routine that was finishing, and every operator has left again meanwhile:
    // nobody is there to serve.
    if (!_isActivating) token->End();

    while (!token->IsEnd) {
        if (Ref<Customer> cus = PopNextCustomer()) co_await Serve(cus);
        ReLine();
        if (token->IsEnd) break;
        co_await platform::Wait(ActionInterval());
    }
}

// The customer can vanish during any wait, so the handle is tested again after each one. The
// basket, the item kind and the count are read up front; the count has to be, because packing
// empties the basket before the takings are worked out.
platform::Co CashRegister::Serve(Ref<Customer> cus) {
    // Face the counter.
    Transform* ct = cus->transform();
    ct->SetLocalRotation(ct->localRotation() * Quaternion::AngleAxis(-90.0f, Vector3::up()));

    Ref<Human> human = cus->rf.Human;
    std::shared_ptr<StorageBase> basket = human ? human->Storage : nullptr;
    const ItemID buyItem = cus->BuyItemID;
    const int len = basket ? basket->Count() : 0;

    Ref<CarryItem> box;
    {
        // The scene's own box wins over the catalogue's. If neither yields one, the items fly to
        // BoxPt and the sale still pays.
        const Template* boxTemplate = &_rf.SealedBox;
        Template fallback;
        if (!*boxTemplate && AssetContainer::Inst) {
            AssetContainer::Inst->Prefab.CarryItemDic.TryGet(ItemID::SealedBox, fallback);
            boxTemplate = &fallback;
        }
        if (GameObject* obj = AssetContainer::Create(*boxTemplate, _rf.BoxPt.get(), "SealedBox")) {
            box = obj->GetComponent<CarryItem>();
            if (box) box->Init();
        }
    }

    for (int i = 0; i < len; ++i) {
        // The eggs live under the customer: once it is gone there is nothing left to take.
        if (!cus) break;
        CarriedPtr item;
        if (!basket->TrySupplyRequest(item, 1) || !item) continue;
        Transform* into = box ? box->transform() : _rf.BoxPt.get();
        item->PassMove(into, Vector3::zero());
        co_await platform::Wait(ActionInterval());
    }

    // The money is booked and saved before the closing animation, so the waits below cannot hold
    // it back.
    AddCash(PriceOf(buyItem), len);
    AudioManager::PlaySE(SE::Sale);
    SaveItemCount(_storage.Value);

    if (box) box->PlayAnim("present_close");
    co_await platform::Wait(BoxCloseAnimTime);

    if (cus && box && basket) {
        basket->TryReceiveRequest(box.get());
        Transform* stack = human && human->_stackPosTr ? human->_stackPosTr.get() : cus->transform();
        box->PassMove(stack, Vector3::zero());
        co_await platform::Wait(ActionInterval());
    } else if (box) {
        platform::Destroy(box->gameObject());  // nobody to take it
    }

    // Frees the customer from its wait at the counter. The event after it fires even when the
    // customer has gone.
    if (cus) cus->AccountEndToken.End();
    Game::Inst()->OnAccountEnd.Invoke();
}

Ref<Customer> CashRegister::PopNextCustomer() {
    while (!_accoutingQueue.empty()) {
        Ref<Customer> cus = _accoutingQueue.front();
        _accoutingQueue.pop_front();
        if (cus) return cus;  // skips customers gone while waiting
    }
    return {};
}

void CashRegister::ReLine() {
    // Counts only customers who still exist, which closes gaps: in a line of A, a vanished one and
    // B, B gets place 1.
    int index = 0;
    for (const Ref<Customer>& cus : _accoutingQueue) {
        Customer* c = cus.get();
        if (!c) continue;
        if (Human* h = c->rf.Human.get()) h->SetDestination(GetLineUpPos(index));
        ++index;
    }
}
