#pragma once
// Where the coins of a play came from. The result roulette multiplies some of these sources.
#include <cstdint>

#include "platform/EnumTable.h"

enum class CoinWay : int32_t {
    Undefined = 0,
    InGame = 1,
    ResultBonus = 2,
    ResultRoulette = 3,
    LoginBonus = 4,
    Mission = 5,
    IdleCash = 6,
    Debug = 7,
};

inline constexpr auto CoinWayNames = platform::EnumNames<CoinWay>({
    {CoinWay::Undefined, "Undefined"},
    {CoinWay::InGame, "InGame"},
    {CoinWay::ResultBonus, "ResultBonus"},
    {CoinWay::ResultRoulette, "ResultRoulette"},
    {CoinWay::LoginBonus, "LoginBonus"},
    {CoinWay::Mission, "Mission"},
    {CoinWay::IdleCash, "IdleCash"},
    {CoinWay::Debug, "Debug"},
});

constexpr const char* ToString(CoinWay way) { return platform::NameOf(CoinWayNames, way); }
