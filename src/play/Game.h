#pragma once
// The per-play record: flags of the play in progress, the coins earned in it by source, its
// signals, and the shop's per-play state (register, customer bookkeeping, carry tasks). A fresh
// record is made for every play, so all of it starts empty with each play.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "persistence/FacilityID.h"
#include "persistence/ItemID.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "play/CarryTask.h"
#include "play/CarryTaskRegisterData.h"
#include "play/CoinWay.h"
#include "play/Const.h"

class CashRegister;
class IDestCustomer;
class ShopReleaseObject;

// The start-game signal. Raising it empties it once its listeners have run, so each listener
// runs at most once a play however often the signal is raised. Listeners added while it is being
// raised stay for the next raise.
class StartGameSignal : public platform::Event<> {
  public:
    platform::EventToken Add(Fn fn);
    platform::EventToken operator+=(Fn fn) { return Add(std::move(fn)); }
    void Invoke();
    void operator()() { Invoke(); }

  private:
    std::vector<platform::EventToken> _tokens;
    bool _raising = false;
};

class Game {
  public:
    // The current record; made on first use if no play has reset it yet.
    static Game* Inst();
    // Replaces the current record by a fresh one.
    static void Reset();

    bool IsGameStart = false;
    bool IsGameEnd = false;
    bool IsWin = false;
    int32_t StageID = 0;
    std::string StageName;
    float rouletteRatio = 1;  // 1: the last roulette gave no boost
    bool WillRetry = false;
    bool IsRetry = false;
    bool IsRevive = false;
    std::map<CoinWay, float> CoinDic;  // coins earned in this play, per source

    StartGameSignal OnStartGame;
    platform::Event<> OnRevive;
    platform::Event<int32_t> OnEnhance;  // the enhancement id bought

    // The shop's per-play state.
    platform::Ref<::CashRegister> CashRegister;
    std::map<ItemID, IDestCustomer*> DestCustomerDic;
    std::map<ItemID, int> DestCustomerCountDic;
    platform::Event<> OnCustomerLeave;
    platform::Event<bool> OnRegisterActive;
    platform::Event<> OnAccountEnd;
    platform::Event<ShopReleaseObject*> OnReleaseShopObject;

    // The sources whose coins the result roulette multiplies.
    static inline const std::vector<CoinWay> _resultRouletteCoinWay{CoinWay::InGame, CoinWay::ResultBonus};

    float GetCoinTotal(CoinWay way) const;
    float ResultRouletteCoinValue() const;
    // The common parameters of play events: IsWin, SizeLv, BladeLv, Route.
    std::vector<Const::EventParam> GetPlayData(const std::string& route) const;
    // The price of every upgrade step.
    float GetUILevelCost(int32_t NowLevel) const;

    // Carry-task registry. Facilities announce points while the stage starts them; the stage
    // then pairs them into tasks. A point announced later (a facility opened during the play)
    // is paired at once, and the list becomes the one a fresh build would give: points keep
    // their facility's order in the stage, and tasks already there keep their counts.
    std::vector<CarryTaskRegisterData> CarryStartDic;
    std::vector<CarryTaskRegisterData> CarryEndDic;
    std::vector<CarryTask> CarryTaskList;
    std::vector<int> RunningTaskCountList;    // per task: clerks working on it now
    std::vector<int> TaskProcessedCountList;  // per task: times a clerk has taken it
    bool IsTaskInitialized = false;
    std::map<FacilityID, int> FacTaskCountDic;  // clerks holding a facility task

    void RegisterCarryStartData(CarryTaskRegisterData data);
    void RegisterCarryEndData(CarryTaskRegisterData data);
    void InitRegisteredTaskData();
    // The available task taken least often (the earliest on a tie), or (0, nullptr) when none
    // is available. The pointer lives until the next point is registered: copy the task.
    std::pair<int, const CarryTask*> GetCarryTask() const;
    // Where the task with these point keys stands in the list now, or -1. A task's index moves
    // when a facility opened during the play brings tasks that a fresh build puts before it.
    int FindCarryTask(int startKey, int endKey) const;
    void SetTaskInfo(FacilityID facID, bool isActive);
    void SetTaskInfo(int taskID, bool isActive);
    int CheckTaskCount(FacilityID facilityID) const;

  private:
    void AddCarryPoint(std::vector<CarryTaskRegisterData>& list, CarryTaskRegisterData data);
    void BuildCarryTasks();

    // Point keys are never reused within a run, so a key held over from an earlier play names
    // nothing in this one.
    static inline int _lastCarryPointKey = 0;
    static inline std::unique_ptr<Game> _inst;
    // The record replaced by the last Reset, kept one play longer: a Reset from inside one of
    // its signals must not free the signal that is running.
    static inline std::unique_ptr<Game> _retired;
};
