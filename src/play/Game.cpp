#include "play/Game.h"

#include <algorithm>

#include "framework/MinChecker.h"
#include "framework/UtilLog.h"
#include "persistence/UserData.h"

platform::EventToken StartGameSignal::Add(Fn fn) {
    const platform::EventToken token = Event::Add(std::move(fn));
    if (token != 0) _tokens.push_back(token);
    return token;
}

void StartGameSignal::Invoke() {
    // A raise from inside a listener finds the signal already spent.
    if (_raising) return;
    _raising = true;
    std::vector<platform::EventToken> spent;
    spent.swap(_tokens);
    Event::Invoke();
    for (platform::EventToken token : spent) Remove(token);
    _raising = false;
}

Game* Game::Inst() {
    if (!_inst) {
        _inst = std::make_unique<Game>();
        Util::Log("Game initialized from null", Util::LogColor::Red);
    }
    return _inst.get();
}

void Game::Reset() {
    _retired = std::move(_inst);
    _inst = std::make_unique<Game>();
}

float Game::GetCoinTotal(CoinWay way) const {
    const auto it = CoinDic.find(way);
    return it == CoinDic.end() ? 0.0f : it->second;
}

float Game::ResultRouletteCoinValue() const {
    float sum = 0;
    for (CoinWay way : _resultRouletteCoinWay) sum += GetCoinTotal(way);
    return sum;
}

std::vector<Const::EventParam> Game::GetPlayData(const std::string& route) const {
    // The app controller's win flag is never set in this game, so a play always reports false.
    // Both level names report the power level: the analytics dashboards are keyed that way.
    const std::string powerLv = std::to_string(User::Data::PowerLv());
    std::vector<Const::EventParam> params;
    params.reserve(4);
    params.emplace_back("IsWin", false);
    params.emplace_back("SizeLv", powerLv);
    params.emplace_back("BladeLv", powerLv);
    params.emplace_back("Route", route);
    return params;
}

float Game::GetUILevelCost(int32_t NowLevel) const {
    (void)NowLevel;
    return 100;
}

void Game::RegisterCarryStartData(CarryTaskRegisterData data) {
    AddCarryPoint(CarryStartDic, std::move(data));
}

void Game::RegisterCarryEndData(CarryTaskRegisterData data) { AddCarryPoint(CarryEndDic, std::move(data)); }

void Game::AddCarryPoint(std::vector<CarryTaskRegisterData>& list, CarryTaskRegisterData data) {
    data.Key = ++_lastCarryPointKey;
    // After every point of the same or an earlier facility: a fresh build registers in the
    // stage's order, so this is where it would have put the point.
    const auto at =
        std::upper_bound(list.begin(), list.end(), data.Order,
                         [](int order, const CarryTaskRegisterData& p) { return order < p.Order; });
    list.insert(at, std::move(data));
    if (!IsTaskInitialized) return;

    // Opened during the play: pair it now, keeping what the existing tasks have counted.
    std::map<std::pair<int, int>, std::pair<int, int>> counts;  // keys -> (running, processed)
    for (size_t i = 0; i < CarryTaskList.size(); ++i)
        counts[{CarryTaskList[i].StartKey, CarryTaskList[i].EndKey}] = {RunningTaskCountList[i],
                                                                        TaskProcessedCountList[i]};
    BuildCarryTasks();
    for (size_t i = 0; i < CarryTaskList.size(); ++i) {
        const auto it = counts.find({CarryTaskList[i].StartKey, CarryTaskList[i].EndKey});
        if (it == counts.end()) continue;
        RunningTaskCountList[i] = it->second.first;
        TaskProcessedCountList[i] = it->second.second;
    }
}

void Game::BuildCarryTasks() {
    CarryTaskList.clear();
    for (const CarryTaskRegisterData& start : CarryStartDic) {
        for (const CarryTaskRegisterData& end : CarryEndDic) {
            if (start.ItemID != end.ItemID) continue;
            CarryTaskList.push_back(CarryTask{start.ItemID, start.Pos, end.Pos, start.ID, end.ID,
                                              start.CanActionF, end.CanActionF, start.Key, end.Key});
        }
    }
    RunningTaskCountList.assign(CarryTaskList.size(), 0);
    TaskProcessedCountList.assign(CarryTaskList.size(), 0);
}

void Game::InitRegisteredTaskData() {
    BuildCarryTasks();
    IsTaskInitialized = true;
}

int Game::FindCarryTask(int startKey, int endKey) const {
    for (size_t i = 0; i < CarryTaskList.size(); ++i)
        if (CarryTaskList[i].StartKey == startKey && CarryTaskList[i].EndKey == endKey)
            return static_cast<int>(i);
    return -1;
}

namespace {
// A point registered without a condition never holds work back.
bool Holds(const std::function<bool()>& condition) { return !condition || condition(); }
}  // namespace

std::pair<int, const CarryTask*> Game::GetCarryTask() const {
    Util::MinChecker least;
    int found = -1;
    for (size_t i = 0; i < CarryTaskList.size(); ++i) {
        const CarryTask& task = CarryTaskList[i];
        if (!Holds(task.IsSupplyF) || !Holds(task.IsReceivF)) continue;
        // Strictly smaller only, so the earliest task wins a tie.
        if (least.Check(static_cast<float>(TaskProcessedCountList[i]))) found = static_cast<int>(i);
    }
    if (found < 0) return {0, nullptr};
    return {found, &CarryTaskList[static_cast<size_t>(found)]};
}

void Game::SetTaskInfo(FacilityID facID, bool isActive) { FacTaskCountDic[facID] += isActive ? 1 : -1; }

void Game::SetTaskInfo(int taskID, bool isActive) {
    if (taskID < 0 || static_cast<size_t>(taskID) >= CarryTaskList.size()) return;
    const auto i = static_cast<size_t>(taskID);
    if (isActive) {
        RunningTaskCountList[i] += 1;
        TaskProcessedCountList[i] += 1;
    } else {
        RunningTaskCountList[i] -= 1;
    }
}

int Game::CheckTaskCount(FacilityID facilityID) const {
    const auto it = FacTaskCountDic.find(facilityID);
    return it == FacTaskCountDic.end() ? 0 : it->second;
}
