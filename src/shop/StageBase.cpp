/*
 * Builds the running stage and keeps it current as facilities open and customers leave. Init loads
 * the saved records, numbers the unlockables, runs the first release check and starts what is
 * open, then subscribes to the game's events. After that a release repeats the check, a departure
 * lowers the customer count, and both ask for spawning again. The number of open display stands
 * links the two halves: ReleaseCheck works it out and SpownCheck turns it into a customer target.
 */
#include "shop/StageBase.h"

#include <algorithm>
#include <set>

#include "framework/SingleCoroutineManager.h"
#include "persistence/AssetContainer.h"
#include "persistence/UserData.h"
#include "platform/GameObject.h"
#include "play/Game.h"
#include "shop/Clerk.h"
#include "shop/DisplayStand.h"
#include "shop/FacilityStore.h"
#include "shop/Human.h"
#include "shop/Player.h"
#include "shop/ShopReleaseObject.h"
#include "telemetry/IVideoAds.h"

StageBase::StageBase() : ReleaseFlagList([] { return &User::Data::ReleaseIDList; }) {}
StageBase::~StageBase() = default;

void StageBase::Awake() { Inst = this; }

void StageBase::OnDestroy() {
    if (_subscribedGame == Game::Inst()) {
        Game::Inst()->OnReleaseShopObject.Remove(_releaseToken);
        Game::Inst()->OnCustomerLeave.Remove(_leaveToken);
    }
    _subscribedGame = nullptr;
    if (Inst == this) Inst = nullptr;
}

void StageBase::LateUpdate() { Const::CheckSaveReleaseData(); }

void StageBase::Init() {
    transform()->SetLocalEulerAngles({0, StageYaw, 0});
    _cusMgr = std::make_unique<Util::SingleCoroutineManager>(this);
    Const::LoadReleaseData();

    // Objects that the check shows (and starts) now must not be started a second time below.
    std::vector<ShopReleaseObject*> all;
    // Inactive objects are included, because locked facilities need their order number too.
    gameObject()->GetComponentsInChildren(all, true);
    // Facilities announce their carrying work in this order whenever they open, so a facility
    // opened during the play gets the tasks and places a fresh build would give it.
    for (size_t i = 0; i < all.size(); ++i) all[i]->StageOrder = static_cast<int>(i) + 1;
    std::set<ShopReleaseObject*> hiddenBefore;
    for (ShopReleaseObject* o : all)
        if (!o->gameObject()->activeInHierarchy()) hiddenBefore.insert(o);
    ReleaseCheck();
    std::set<ShopObject*> started;
    for (ShopReleaseObject* o : hiddenBefore)
        if (o->gameObject()->activeInHierarchy() && o->IsReleased()) started.insert(o);

    if (Player* player = rf.Player.get()) {
        if (rf.PlayerStartTr) player->transform()->SetPosition(rf.PlayerStartTr->position());
        player->Init();
    }

    // Characters are started by their owners (avatar, clerk, customer), never here.
    std::vector<ShopObject*> objects;
    gameObject()->GetComponentsInChildren(objects, false);
    for (ShopObject* o : objects) {
        if (started.count(o) || dynamic_cast<Human*>(o)) continue;
        // The list is a snapshot, so an Init earlier in this loop may have hidden this object
        // since.
        if (!o->gameObject()->activeInHierarchy()) continue;
        started.insert(o);
        o->Init();
    }

    Game* game = Game::Inst();
    game->InitRegisteredTaskData();
    // The handlers hold a Ref instead of a bare this, so an event that comes after the stage has
    // gone does nothing.
    platform::Ref<StageBase> self(this);
    _releaseToken = game->OnReleaseShopObject.Add([self](ShopReleaseObject* obj) {
        if (self) self->UpdateRelease(obj);
    });
    _leaveToken = game->OnCustomerLeave.Add([self]() {
        if (self) self->OnCustomerLeave();
    });
    _subscribedGame = game;

    std::vector<Clerk*> clerks;
    gameObject()->GetComponentsInChildren(clerks, false);
    for (Clerk* c : clerks)
        if (c->IsReleased()) c->CheckTask();

    CheckReleaseAction();
    // One minute timer for the stage's whole life: a restart builds the play again on this
    // stage, and a second timer would ask for twice the interstitials.
    if (!platform::Scheduler::Current().IsRunning(_intRun)) _intRun = StartCoroutine(ShowINT());
    _isInitialized = true;
}

void StageBase::ReleaseCheck() {
    _displayStandCount = 0;
    // Must run before the loops below: this search passes over inactive objects, and those loops
    // deactivate the ones still locked.
    if (!_isOtherListBuilt) {
        _isOtherListBuilt = true;
        std::vector<ShopReleaseObject*> all;
        gameObject()->GetComponentsInChildren(all, false);
        for (ShopReleaseObject* o : all) {
            bool inOrder =
                std::any_of(ReleaseOrderList.begin(), ReleaseOrderList.end(),
                            [o](const platform::Ref<ShopReleaseObject>& r) { return r.get() == o; });
            if (!inOrder) OtherReleaseObjList.emplace_back(o);
        }
    }
    // Each result permits the next entry. On a first check with A paid, B unpaid and C after it, A
    // opens, B gets its floor and C is hidden. The final value goes to all the others alike, so an
    // unpaid one there does not block its neighbours; an empty order list permits them at once.
    bool a = true;
    for (auto& ref : ReleaseOrderList)
        if (ShopReleaseObject* o = ref.get()) a = ReleaseCheckAction(o, a);
    for (auto& ref : OtherReleaseObjList)
        if (ShopReleaseObject* o = ref.get()) ReleaseCheckAction(o, a);
}

bool StageBase::ReleaseCheckAction(ShopReleaseObject* shopObj, bool canRelease) {
    if (!shopObj || !shopObj->ReleaseCheck(canRelease)) return false;
    if (dynamic_cast<DisplayStand*>(shopObj)) ++_displayStandCount;
    return true;
}

// The argument is not needed: one opening can make the next in order available, so the whole stage
// is checked again.
void StageBase::UpdateRelease(ShopReleaseObject*) {
    ReleaseCheck();
    CheckReleaseAction();
}

void StageBase::CheckReleaseAction() {
    if (_displayStandCount <= 0 || !_cusMgr) return;
    _cusMgr->Start(SpownCheck());
}

void StageBase::OnCustomerLeave() {
    // Lowered before the check, so that the spawn loop sees the free place.
    --_cutomerCount;
    CheckReleaseAction();
}

// Two open stands give a target of 3 * 2 = 6 customers, one every 5 seconds. Both counts are read
// again after each wait, so a stand opened meanwhile raises the target. A spawn that creates
// nothing leaves the count alone and is tried again after the wait.
platform::Co StageBase::SpownCheck() {
    while (_cutomerCount < CustomersPerStand * _displayStandCount) {
        SpownCustomer();
        co_await platform::Wait(SpawnInterval);
    }
}

void StageBase::SpownCustomer() {
    if (!AssetContainer::Inst) return;
    platform::GameObject* c =
        AssetContainer::Create(AssetContainer::Inst->Prefab.Customer, rf.EntranceTr.get(), "Customer");
    if (!c) return;
    c->transform()->SetLocalPosition({0, 0, 0});
    ++_cutomerCount;
}

platform::Co StageBase::ShowINT() {
    while (true) {
        // Waiting first keeps the opening minute free of requests.
        co_await platform::Wait(InterstitialInterval);
        IVideoAds::RequestInterstitialVideo([](bool) {});
    }
}
