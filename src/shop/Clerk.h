#pragma once
// An unlockable shop worker that does the avatar's work without being steered: it carries items
// between facilities, taking tasks from the carry-task registry, or it operates the cash
// register. It walks with its navigation agent and hands items over through the same contact
// actions as the avatar.
//
// The clerk's object carries its Human (and the Human's navigation agent), so turning the clerk
// turns the walking character.
#include <functional>
#include <memory>
#include <optional>

#include "persistence/FacilityID.h"
#include "platform/Co.h"
#include "platform/EnumTable.h"
#include "platform/Ref.h"
#include "play/CarryTask.h"
#include "shop/ShopReleaseObject.h"

namespace Util {
class SingleCoroutineManager;
}

class Human;
class PlayerStorage;

class Clerk : public ShopReleaseObject {
  public:
    enum class TaskType {
        None = 0,                  // general clerk: the register when needed, else carrying
        CarryItem = 1,             // carries only
        ActivateCashRegister = 2,  // stays at the register
    };
    // The names stage layouts and state dumps write.
    static constexpr auto TaskTypeNames = platform::EnumNames<TaskType>({
        {TaskType::None, "None"},
        {TaskType::CarryItem, "CarryItem"},
        {TaskType::ActivateCashRegister, "ActivateCashRegister"},
    });

    struct References {
        platform::Ref<::Human> Human;
    };

    Clerk();
    ~Clerk() override;

    // Scene tunables.
    TaskType MyTask = TaskType::None;
    References rf;

  private:
    // OnFloor is polled every frame a clerk waits to be back on a floor, and its Human's list of
    // areas is mostly empty: kept beside rf, this answers without reaching the Human. The list
    // grows only on an enter, and the Human on this very object (the one heard from) hears
    // no enter that this clerk does not (they share the dispatch).
    mutable bool _areaEntered = true;  // since the list was last found empty
    platform::Ref<::Human> _heardHuman;

  public:
    float MoveSpeed = 3.5f;
    // How long an idle clerk waits before it looks for work again.
    float IdleCheckInterval = 1.0f;
    // A task whose conditions have turned false is given up after this long without a load.
    float CancelCheckInterval = 5.0f;

    static constexpr int StorageAmount = 3;
    // Clerks initialised so far in this run; later clerks yield to earlier ones.
    static inline int _clerkCount = 0;

    std::optional<CarryTask> CurrentCarryTask;

    void Init() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void CheckTask();
    platform::Co MoveCashRegister();
    platform::Co ActivateCashRegister();
    platform::Co CarryItem();
    platform::Co CancelCheck(std::function<bool()> isSupplyF, std::function<bool()> isReceiveF);
    void CancelTask();
    void SetFacTaskInfo(FacilityID facID, bool isActive);
    void SetCarryTaskInfo(int taskID, bool isActive);

    // For owners and tests.
    TaskType CurrentTask() const { return _currentTask; }
    bool TaskActive() const { return _taskActive; }
    int TaskID() const { return _taskID; }
    // Tasks taken so far (carrying or the register): a count that stands still while
    // CurrentTask is not None means the clerk is still on the same task.
    int TasksTaken() const { return _tasksTaken; }
    const std::shared_ptr<PlayerStorage>& Storage() const { return _storage; }

  private:
    void WalkTo(platform::Vector3 pos);
    float RemainingDistance() const;
    bool LastAreaSupplies(ColliderID id, ItemID item) const;
    bool LastAreaReceives(ColliderID id, ItemID item) const;
    // A hand-over action is running or waiting (it ends when the clerk leaves the floor).
    bool HandingOver() const;
    // A floor entered since the last hand-over began that takes or gives this item here.
    bool OnFloor(ColliderID id, ItemID item, bool supply) const;
    // The carry task held, where it stands in the registry now (-1: no longer there).
    int HeldCarryTaskIndex();

    std::shared_ptr<PlayerStorage> _storage;
    FacilityID _taskFacID = FacilityID::undefined;
    int _taskID = 0;
    bool _taskActive = false;  // shared by both task kinds
    TaskType _currentTask = TaskType::None;
    std::unique_ptr<Util::SingleCoroutineManager> _corMgr;
    std::unique_ptr<Util::SingleCoroutineManager> _cancelMgr;
    bool _isInit = false;
    int _tasksTaken = 0;
};
