#pragma once
// One daily mission as the designer writes it in the parameter asset.
#include <cstdint>
#include <string>

#include "platform/EnumTable.h"

// How the mission screen draws a mission (UIMissionInfo::Type); kept here so the record does not
// depend on the screens.
enum class MissionDispType : int32_t {
    SingleGauge = 0,
    MultiGauge = 1,
};
inline constexpr auto MissionDispTypeNames = platform::EnumNames<MissionDispType>({
    {MissionDispType::SingleGauge, "SingleGauge"},
    {MissionDispType::MultiGauge, "MultiGauge"},
});

struct MissionData {
    enum class TYPE : int32_t {
        PinFall = 0,
        UseReward = 1,
        AddPin = 2,
        ClearMission = 3,
    };
    static constexpr auto TypeNames = platform::EnumNames<TYPE>({
        {TYPE::PinFall, "PinFall"},
        {TYPE::UseReward, "UseReward"},
        {TYPE::AddPin, "AddPin"},
        {TYPE::ClearMission, "ClearMission"},
    });

    MissionDispType DispType = MissionDispType::SingleGauge;
    TYPE Type = TYPE::PinFall;
    int32_t Cnt = 1;           // target count
    int32_t RewardAmount = 0;  // coins paid on claim
    std::string Description;
};

const char* ToString(MissionData::TYPE type);
const char* ToString(MissionDispType type);
