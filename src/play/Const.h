#pragma once
// Process-wide game state that outlives a play: the coin balance and its operations, a few fixed
// defaults and compile-time switches. Other folders add their own functions to this namespace
// (the facility store), so it stays a namespace rather than a class.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "numbers/FloatInfinityNumber.h"
#include "platform/Event.h"
#include "play/CoinWay.h"
#include "play/ConstSession.h"

namespace Const {

enum class EGameStart : int32_t { TapStart = 0, TapRelease = 1 };
enum class EFailUI : int32_t { Fail = 0, Revive = 1 };
enum class ELevelReset : int32_t { None = 0, Reset = 1, ViewReset = 2 };
enum class EDebugAdsPlayMode : int32_t { Default = 0, Skip = 1, ForceFail = 2 };

inline constexpr const char* AppName = "Quorvale";
inline constexpr EGameStart GameStartType = EGameStart::TapStart;
inline constexpr EFailUI FailType = EFailUI::Revive;
inline constexpr ELevelReset LevelResetType = ELevelReset::Reset;
inline constexpr bool HasAfterFailResult = true;
inline constexpr bool IsRemoteConfigEnable = false;
inline constexpr bool IsOpenAdEnable = false;
inline constexpr bool IsPushNotificationEnable = false;

// Number of upgrade kinds; the save record keeps ParamCnt + 2 level entries.
inline int32_t ParamCnt = 3;
// Marks a date field of the save records that was never stamped.
inline const std::string DEFAULT_DAY = "YYYYMMDD";
inline EDebugAdsPlayMode DebugAdsPlayMode = EDebugAdsPlayMode::Default;

// The spendable balance and everything ever earned (spending never lowers TotalCoin). The money
// the shop collects and pays into release floors is this same balance.
inline Util::FloatInfinityNumber Coin;
inline Util::FloatInfinityNumber TotalCoin;
// Raised after every change of Coin.
inline platform::Event<> CoinRefresh;

// One analytics parameter: a text, a 64-bit integer or a double (booleans go as 0 / 1). Value is
// the text form for debug printing.
struct EventParam {
    std::string Name;
    std::string Value;
    std::variant<std::string, int64_t, double> Param;

    EventParam(std::string name, std::string value);
    EventParam(std::string name, const char* value) : EventParam(std::move(name), std::string(value)) {}
    EventParam(std::string name, int64_t value);
    EventParam(std::string name, int32_t value) : EventParam(std::move(name), static_cast<int64_t>(value)) {}
    EventParam(std::string name, bool value)
        : EventParam(std::move(name), static_cast<int64_t>(value ? 1 : 0)) {}
    EventParam(std::string name, double value);
};

// Earns value and books it under way in the current play's breakdown. The balance, its save
// text and CoinRefresh change first; the breakdown grows last.
void GetCoin(float value, CoinWay way);
// Earns without recording a source.
void GetCoin(const Util::FloatInfinityNumber& value);
void UseCoin(float value);
// Also refreshes the save text, so that a purchase saved right after it stores its price too.
void UseCoin(const Util::FloatInfinityNumber& value);
// Copies the balance into the save record in memory (User::Data::CoinStr and Score); it reaches
// the store with that record's next save.
void SaveCoin();

// Parses the balance from the loaded save record, each value only if not loaded yet in this
// process (a scene reload keeps the balance in memory). A stored text that is not a finite number
// of at least 0 is damaged: it is kept aside (DamagedRecord), the player is told, and it reads as
// 0. Call it after the facility document is loaded: a total earned below the balance plus
// everything paid into floors is raised to that sum, with a warning in the log.
void LoadCoin();
bool IsCoinLoaded();
// Forgets the balance as a new process would (tests).
void UnloadCoin();

// The extra parameters of rewarded-ad events: "env", "event", and "skin" when given.
std::vector<EventParam> GetEventRouteParam(const std::string& env, const std::string& eventName,
                                           const std::optional<std::string>& skin = std::nullopt);

}  // namespace Const
