#pragma once
// Tuning values of the shop, the camera and the result flow. Times are in seconds.
#include <cstdint>

#include "framework/SDic.h"
#include "persistence/ItemID.h"

struct GameSettings {
    float CameraBlendTime = 1;
    float ResultWinWaitTime = 1.5f;
    float ResultLoseWaitTime = 1;
    float Sensitivity = 0.05f;
    float ActionInterval = 0.5f;  // hand-overs, item moves, the register's accounting steps
    float MoneyPayInterval = 0.05f;
    float MoneyPayMoveTime = 0.2f;
    float GenerateTime = 1;
    int32_t PayCount = 10;  // chunks a payment or a collection is split into
    Util::SDic<ItemID, int32_t> PriceData;
};
