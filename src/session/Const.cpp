#include "session/Const.h"

#include <cstdio>
#include <string_view>

#include "numbers/NumberText.h"
#include "persistence/UserData.h"
#include "platform/Log.h"
#include "session/Game.h"

static_assert(User::Data::ParamCnt == 3, "Const::ParamCnt and the save record's level count must agree");
static_assert(std::string_view(User::Data::DefaultDay) == "YYYYMMDD",
              "Const::DEFAULT_DAY must match the record");

namespace Const {
namespace {

bool g_isCoinLoaded = false;
bool g_isTotalCoinLoaded = false;

// Stored text is outside input: anything that does not read as a number counts as 0.
Util::FloatInfinityNumber ParseSaved(const std::string& text, std::string_view field) {
    float value = 0;
    if (!Util::NumberText::TryParse(text, value)) {
        std::string line = "User+Data_";
        line.append(field).append(" is not a number (\"").append(text.substr(0, 64)).append("\"); read as 0");
        platform::Debug::LogError(line);
        return Util::FloatInfinityNumber();
    }
    return Util::FloatInfinityNumber(value);
}

}  // namespace

EventParam::EventParam(std::string name, std::string value)
    : Name(std::move(name)), Value(value), Param(std::move(value)) {}

EventParam::EventParam(std::string name, int64_t value)
    : Name(std::move(name)), Value(std::to_string(value)), Param(value) {}

EventParam::EventParam(std::string name, double value) : Name(std::move(name)), Param(value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    Value = buf;
}

void GetCoin(float value, CoinWay way) {
    GetCoin(Util::FloatInfinityNumber(value, 0));
    // Booked after CoinRefresh: its listeners see the new balance, not yet the new breakdown.
    Game::Inst()->CoinDic[way] += value;
}

void GetCoin(const Util::FloatInfinityNumber& value) {
    Coin.Add(value);
    TotalCoin.Add(value);
    SaveCoin();
    if (!CoinRefresh.Empty()) CoinRefresh.Invoke();
}

void UseCoin(float value) { UseCoin(Util::FloatInfinityNumber(value, 0)); }

void UseCoin(const Util::FloatInfinityNumber& value) {
    Coin.Use(value);
    if (!CoinRefresh.Empty()) CoinRefresh.Invoke();
    // An upgrade bought with coins saves the record right after this: without the fresh text
    // the purchase would be stored but not its price, and a restart would give the coins back.
    SaveCoin();
}

void SaveCoin() {
    User::Data::CoinStr = Coin.ToStringRaw();
    User::Data::Score = TotalCoin.ToStringRaw();
}

void LoadCoin() {
    if (!g_isCoinLoaded) {
        Coin = ParseSaved(User::Data::CoinStr, "CoinStr");
        g_isCoinLoaded = true;
    }
    if (!g_isTotalCoinLoaded) {
        TotalCoin = ParseSaved(User::Data::Score, "Score");
        g_isTotalCoinLoaded = true;
    }
}

bool IsCoinLoaded() { return g_isCoinLoaded && g_isTotalCoinLoaded; }

void UnloadCoin() {
    g_isCoinLoaded = false;
    g_isTotalCoinLoaded = false;
    Coin = Util::FloatInfinityNumber();
    TotalCoin = Util::FloatInfinityNumber();
}

std::vector<EventParam> GetEventRouteParam(const std::string& env, const std::string& eventName,
                                           const std::optional<std::string>& skin) {
    std::vector<EventParam> params;
    params.emplace_back("env", env);
    params.emplace_back("event", eventName);
    if (skin) params.emplace_back("skin", *skin);
    return params;
}

}  // namespace Const
