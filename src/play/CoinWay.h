#pragma once
// Where the coins of a play came from. The result roulette multiplies some of these sources.
#include <cstdint>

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

constexpr const char* ToString(CoinWay way) {
    switch (way) {
        case CoinWay::Undefined:
            return "Undefined";
        case CoinWay::InGame:
            return "InGame";
        case CoinWay::ResultBonus:
            return "ResultBonus";
        case CoinWay::ResultRoulette:
            return "ResultRoulette";
        case CoinWay::LoginBonus:
            return "LoginBonus";
        case CoinWay::Mission:
            return "Mission";
        case CoinWay::IdleCash:
            return "IdleCash";
        case CoinWay::Debug:
            return "Debug";
    }
    return "";
}
