#include "play/Const.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "numbers/NumberText.h"
#include "persistence/DamagedRecord.h"
#include "persistence/JsonSaveData.h"
#include "persistence/RecordStore.h"
#include "persistence/UserData.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "play/Game.h"

static_assert(User::Data::ParamCnt == 3, "Const::ParamCnt and the save record's level count must agree");
static_assert(std::string_view(User::Data::DefaultDay) == "YYYYMMDD",
              "Const::DEFAULT_DAY must match the record");

namespace Const {
namespace {

bool g_isCoinLoaded = false;
bool g_isTotalCoinLoaded = false;

// The save text of a balance, kept with the value it was made from: the shop copies both
// balances into the record at every flush, and one that did not move is not formatted again.
struct SavedText {
    uint32_t bits = 0;
    bool made = false;
    std::string text;

    void CopyInto(const Util::FloatInfinityNumber& number, std::string& out) {
        uint32_t now = 0;
        std::memcpy(&now, &number.Value, sizeof now);  // by bits: -0 and NaN payloads apart
        if (!made || now != bits) {
            text = number.ToStringRaw();
            bits = now;
            made = true;
        }
        out = text;
    }
};
SavedText g_coinText;
SavedText g_totalCoinText;

// Stored text is outside input. A balance is a finite number not below 0 (spending is always
// checked first, so the game never stores less); anything else is damaged: the text is kept
// aside before it can be replaced, the player is told, and the value reads as 0.
Util::FloatInfinityNumber ParseSaved(const std::string& text, const char* field) {
    const std::string key = RecordStore::BaseKey(User::Data::TypeName, {}, field);
    const char* why = nullptr;
    float value = 0;
    // A number stored where the text belongs was kept aside by the record store already.
    if (!Util::NumberText::TryParse(text, value)) {
        why = "is not a number";
    } else if (!std::isfinite(value)) {
        why = "is not a finite number";
    } else if (value < 0) {
        why = "is negative";
    }
    if (!why) return Util::FloatInfinityNumber(value);
    std::string line = "(\"";
    line.append(text.substr(0, 64)).append("\") ").append(why).append(", read as 0");
    DamagedRecord::KeepAside(key, text, line);
    return Util::FloatInfinityNumber();
}

// Everything ever earned is at least what is held plus what was paid into floors; a total below
// that (an old or damaged record) is raised to it.
void RaiseTotalToHeldAndPaid() {
    double paid = 0;
    for (const ReleaseSaveData& r : JsonSaveData::Data.ObjRlsSaveData) paid += r.Paid;
    const double need = static_cast<double>(Coin.Value) + paid;
    if (static_cast<double>(TotalCoin.Value) >= need) return;
    constexpr float kMax = std::numeric_limits<float>::max();
    float raised = need >= static_cast<double>(kMax) ? kMax : static_cast<float>(need);
    if (static_cast<double>(raised) < need) raised = std::nextafter(raised, kMax);
    platform::Debug::LogWarning("User+Data_Score " + TotalCoin.ToStringRaw() + " is below coins " +
                                Coin.ToStringRaw() + " + paid " +
                                Util::NumberText::General(static_cast<float>(paid)) + "; raised to " +
                                Util::NumberText::General(raised));
    TotalCoin = Util::FloatInfinityNumber(raised);
    SaveCoin();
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
    g_coinText.CopyInto(Coin, User::Data::CoinStr);
    g_totalCoinText.CopyInto(TotalCoin, User::Data::Score);
}

void LoadCoin() {
    const bool first = !g_isCoinLoaded || !g_isTotalCoinLoaded;
    if (!g_isCoinLoaded) {
        Coin = ParseSaved(User::Data::CoinStr, "CoinStr");
        g_isCoinLoaded = true;
    }
    if (!g_isTotalCoinLoaded) {
        TotalCoin = ParseSaved(User::Data::Score, "Score");
        g_isTotalCoinLoaded = true;
    }
    if (first) RaiseTotalToHeldAndPaid();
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
