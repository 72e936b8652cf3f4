/*
 * Drives a hired worker that alternates between operating the cash register and carrying items
 * from a supply floor to a receiving floor. CheckTask picks the next job and queues its coroutine;
 * each job books itself with Game, walks, works, gives the booking back and calls CheckTask again.
 * The load sits in a storage shared with the Human, which does the walking and the hand-overs
 * while this class watches the counts. A second coroutine, CancelCheck, can abort a carry job
 * before anything is loaded. One flag, _taskActive, covers the booking of either kind, so at most
 * one is held.
 */
#include "shop/Clerk.h"

#include "framework/SingleCoroutineManager.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/NavAgent.h"
#include "platform/Transform.h"
#include "play/Game.h"
#include "shop/CashRegister.h"
#include "shop/ColliderInfo.h"
#include "shop/CollisionDetail.h"
#include "shop/Human.h"
#include "shop/IReceive.h"
#include "shop/ISupply.h"
#include "shop/PlayerStorage.h"

using platform::Ref;
using platform::Vector3;

namespace {

constexpr float kArrivedDistance = 0.1f;
// Init subtracts the clerk count from this, giving clerks different avoidance priorities: with
// _clerkCount at 3 the agent gets 47.
constexpr int kBasePriority = 50;

}  // namespace

Clerk::Clerk() = default;
Clerk::~Clerk() = default;

void Clerk::Init() {
    // Opened once per play; a second call must not count the clerk twice.
    if (_isInit) return;
    _isInit = true;

    _clerkCount += 1;
    Human* human = rf.Human.get();
    // Only a Human on this same object receives the same trigger entries as this component, and
    // only then may OnFloor rely on _areaEntered to skip the area list.
    if (human && human->gameObject() == gameObject()) _heardHuman = rf.Human;
    _storage = std::make_shared<PlayerStorage>(StorageAmount);
    if (human) {
        human->Init();
        human->SetStorage(_storage);
        human->Iam = ColliderID::Clerk;
        if (human->Agent) {
            human->Agent->speed = MoveSpeed;
            human->Agent->avoidancePriority = kBasePriority - _clerkCount;
        }
    }
    _corMgr = std::make_unique<Util::SingleCoroutineManager>(this);
    // Kept apart from _corMgr so that the check can run beside the carry routine it watches and
    // stop it.
    _cancelMgr = std::make_unique<Util::SingleCoroutineManager>(this);

    // The listener holds a handle, not a bare this, because it may be called after the clerk is
    // gone. Once somebody operates the register, a clerk assigned to it gives the job up and looks
    // for another.
    Ref<Clerk> self(this);
    Game::Inst()->OnRegisterActive.Add([self](bool active) {
        Clerk* clerk = self.get();
        if (clerk && active && clerk->_currentTask == TaskType::ActivateCashRegister) clerk->CancelTask();
    });

    if (Game::Inst()->IsTaskInitialized) CheckTask();
}

void Clerk::CheckTask() {
    if (!_corMgr) return;
    switch (MyTask) {
        case TaskType::ActivateCashRegister:
            StartCoroutine(MoveCashRegister());
            return;
        case TaskType::CarryItem:
            _corMgr->Queue(CarryItem());
            break;
        case TaskType::None: {
            Game* game = Game::Inst();
            CashRegister* reg = game->CashRegister.get();
            // A free clerk takes the register only if customers wait, nobody operates it and no
            // other clerk has booked it. The last test keeps two clerks from setting off for the
            // same spot.
            if (reg && reg->LineUpCount() > 0 && !reg->IsActivating() &&
                game->CheckTaskCount(FacilityID::CashRegister) <= 0) {
                _currentTask = TaskType::ActivateCashRegister;
                _corMgr->Queue(ActivateCashRegister());
            } else {
                _corMgr->Queue(CarryItem());
            }
            break;
        }
    }
    _corMgr->Start();
}

void Clerk::SetFacTaskInfo(FacilityID facID, bool isActive) {
    // Acts only on a change, so each booking reaches Game once and is released once, however often
    // a release is asked for.
    if (isActive == _taskActive) return;
    _taskActive = isActive;
    Game::Inst()->SetTaskInfo(facID, isActive);
    if (isActive) _taskFacID = facID;
}

void Clerk::SetCarryTaskInfo(int taskID, bool isActive) {
    if (isActive == _taskActive) return;
    _taskActive = isActive;
    Game::Inst()->SetTaskInfo(taskID, isActive);
}

void Clerk::WalkTo(Vector3 pos) {
    if (Human* human = rf.Human.get()) human->SetDestination(pos);
}

float Clerk::RemainingDistance() const {
    Human* human = rf.Human.get();
    platform::NavAgent* agent = human ? human->Agent.get() : nullptr;
    // Without an agent the distance is 0, which counts as arrived, so the wait in MoveCashRegister
    // does not hang.
    return agent ? agent->remainingDistance() : 0.0f;
}

bool Clerk::LastAreaSupplies(ColliderID id, ItemID item) const {
    Human* human = rf.Human.get();
    const CollisionDetail* dtl = human ? human->_dtl.get() : nullptr;
    return dtl && dtl->Supplier && dtl->Supplier->CanSupply(ColliderID::Clerk) && dtl->ID == id &&
           dtl->TreatedItemID == item;
}

bool Clerk::LastAreaReceives(ColliderID id, ItemID item) const {
    Human* human = rf.Human.get();
    const CollisionDetail* dtl = human ? human->_dtl.get() : nullptr;
    return dtl && dtl->Receiver && dtl->Receiver->CanReceive(ColliderID::Clerk) && dtl->ID == id &&
           dtl->TreatedItemID == item;
}

bool Clerk::HandingOver() const {
    const Human* human = rf.Human.get();
    // Queued hand-overs count as well as the running one; otherwise a gap between two items would
    // look like the end of the transfer.
    const Util::SingleCoroutineManager* queue = human ? human->ItemQueue() : nullptr;
    return queue && (queue->IsProcessing() || queue->QueuedCount() > 0);
}

// The Human on this object adds to its list what it finds an area's ColliderInfo on.
void Clerk::OnTriggerEnter(platform::Collider* other) {
    if (other && other->gameObject()->GetComponent<ColliderInfo>()) _areaEntered = true;
}

bool Clerk::OnFloor(ColliderID id, ItemID item, bool supply) const {
    const bool heard = rf.Human == _heardHuman;  // handles compared, the Human not reached
    if (heard && !_areaEntered) return false;  // the list is still empty
    const Human* human = rf.Human.get();
    if (!human) return false;
    const Human::AreaList& areas = human->ColInfoList();
    // An empty list means every area has been left, so polling can skip the list again until the
    // next entry sets the flag.
    if (heard && areas.empty()) _areaEntered = false;
    // Entered and not left since the last hand-over began there.
    for (const auto& ref : areas) {
        const ColliderInfo* info = ref.get();
        const CollisionDetail* dtl = info ? info->Detail.get() : nullptr;
        if (!dtl || dtl->ID != id || dtl->TreatedItemID != item) continue;
        if (supply ? dtl->Supplier && dtl->Supplier->CanSupply(ColliderID::Clerk)
                   : dtl->Receiver && dtl->Receiver->CanReceive(ColliderID::Clerk))
            return true;
    }
    return false;
}

platform::Co Clerk::MoveCashRegister() {
    ++_tasksTaken;
    _currentTask = TaskType::ActivateCashRegister;
    SetFacTaskInfo(FacilityID::CashRegister, true);
    co_await platform::WaitUntil([] { return static_cast<bool>(Game::Inst()->CashRegister); });
    WalkTo(Game::Inst()->CashRegister->GetClerkDestPos());
    co_await platform::NextFrame();
    co_await platform::WaitUntil([this] { return RemainingDistance() < kArrivedDistance; });
    if (CashRegister* reg = Game::Inst()->CashRegister.get()) {
        Vector3 target = reg->transform()->position();
        target.y = transform()->position().y;  // turn about the vertical axis only
        // Skipped when the clerk stands exactly at the register's position, where there is no
        // direction to look in.
        if ((target - transform()->position()).sqrMagnitude() > 1e-10f) transform()->LookAt(target);
    }
}

platform::Co Clerk::ActivateCashRegister() {
    co_await MoveCashRegister();
    // The clerk serves just by standing on the operator spot, so all that is left is to wait until
    // the line is empty or the register is gone.
    co_await platform::WaitUntil([] {
        CashRegister* reg = Game::Inst()->CashRegister.get();
        return !reg || reg->LineUpCount() == 0;
    });
    // Released before CheckTask, which reads the booking count: the clerk's own stale booking
    // would make the register look taken, and _taskActive would swallow the next booking.
    SetFacTaskInfo(FacilityID::CashRegister, false);
    // The next job is queued behind this routine and sets _currentTask itself once it starts, so
    // the reset below does not erase it.
    CheckTask();
    _currentTask = TaskType::None;
}

platform::Co Clerk::CarryItem() {
    _currentTask = TaskType::CarryItem;
    auto [index, found] = Game::Inst()->GetCarryTask();
    if (!found) {
        // Nothing to carry right now: stay where we are and look again shortly.
        _currentTask = TaskType::None;
        co_await platform::Wait(IdleCheckInterval);
        CheckTask();
        co_return;
    }
    // A copy of its own, used across all the waits below while Game's list of tasks may grow.
    const CarryTask task = *found;
    ++_tasksTaken;
    CurrentCarryTask = task;
    _taskID = index;
    SetCarryTaskInfo(index, true);
    // A check still watching the previous task must not judge this one.
    _cancelMgr->Stop();
    _cancelMgr->Queue(CancelCheck(task.IsSupplyF, task.IsReceivF));
    _cancelMgr->Start();

    WalkTo(task.Start);
    co_await platform::NextFrame();
    co_await platform::WaitUntil(
        [this, id = task.SupplyID, item = task.ItemID] { return LastAreaSupplies(id, item); });
    if (Human* human = rf.Human.get()) {
        human->StopMove();
        human->CheckCarryAction();
    }
    // Pushed off the floor before the load is complete (another clerk taking at the same point),
    // the take ends: walk back and take again when on the floor once more.
    for (;;) {
        // Wakes when the load is complete or the hand-over has stopped short. With room for three
        // and two taken, the clerk walks back for the third instead of leaving with two.
        co_await platform::WaitUntil([this] { return _storage->IsFull() || !HandingOver(); });
        if (_storage->IsFull()) break;
        WalkTo(task.Start);
        co_await platform::NextFrame();
        co_await platform::WaitUntil(
            [this, id = task.SupplyID, item = task.ItemID] { return OnFloor(id, item, true); });
        if (Human* human = rf.Human.get()) {
            human->StopMove();
            human->CheckCarryAction();
        }
    }
    co_await platform::Wait(ActionInterval());

    WalkTo(task.End);
    co_await platform::NextFrame();
    co_await platform::WaitUntil(
        [this, id = task.ReceiveID, item = task.ItemID] { return LastAreaReceives(id, item); });
    if (Human* human = rf.Human.get()) {
        human->StopMove();
        human->CheckCarryAction();
    }
    // The same loop for unloading: it ends only when the storage is empty, and returns to the
    // floor whenever the hand-over stops with items left.
    for (;;) {
        co_await platform::WaitUntil([this] { return _storage->Count() == 0 || !HandingOver(); });
        if (_storage->Count() == 0) break;
        WalkTo(task.End);
        co_await platform::NextFrame();
        co_await platform::WaitUntil(
            [this, id = task.ReceiveID, item = task.ItemID] { return OnFloor(id, item, false); });
        if (Human* human = rf.Human.get()) {
            human->StopMove();
            human->CheckCarryAction();
        }
    }
    co_await platform::Wait(ActionInterval());

    // The booking goes back under the task's present index, and before CheckTask, so that the next
    // job can make its own.
    SetCarryTaskInfo(HeldCarryTaskIndex(), false);
    CheckTask();
    _currentTask = TaskType::None;
    CurrentCarryTask.reset();
}

// Polls while the clerk is still empty-handed and drops the task as soon as either end can no
// longer work, for example when the supply has run out on the way. A missing condition counts as
// fulfilled.
platform::Co Clerk::CancelCheck(std::function<bool()> isSupplyF, std::function<bool()> isReceiveF) {
    for (;;) {
        co_await platform::Wait(CancelCheckInterval);
        // A loaded clerk finishes its task, however long the other end keeps it waiting.
        if (_storage && _storage->Count() >= 1) co_return;
        const bool canSupply = !isSupplyF || isSupplyF();
        const bool canReceive = !isReceiveF || isReceiveF();
        if (!canSupply || !canReceive) {
            CancelTask();
            co_return;
        }
    }
}

void Clerk::CancelTask() {
    // The routine is stopped first, so it cannot go on working on a task whose booking is being
    // given back.
    if (_corMgr) _corMgr->Stop();
    // Release the kind of task actually held first: the active flag is shared by both kinds, so
    // releasing the other kind would take the count off the wrong task.
    if (_currentTask == TaskType::CarryItem) SetCarryTaskInfo(HeldCarryTaskIndex(), false);
    // These two cover whatever the line above did not release. Once one release has cleared
    // _taskActive, the other calls return at their guard.
    SetFacTaskInfo(_taskFacID, false);
    SetCarryTaskInfo(_taskID, false);
    CheckTask();
}

// Finds the carry task again by its start and end keys, because the index noted at booking can
// shift. A task booked at 2 sits at 3 once another is inserted before it, and releasing 2 would
// uncount the wrong one. With no current task the last known index is returned.
int Clerk::HeldCarryTaskIndex() {
    // Tasks brought by a facility opened since may stand before this one now.
    if (CurrentCarryTask)
        _taskID = Game::Inst()->FindCarryTask(CurrentCarryTask->StartKey, CurrentCarryTask->EndKey);
    return _taskID;
}
