#pragma once
// Daily missions: progress, claims and completions per mission type, reset once
// more than 24 hours have passed since the last reset (a rolling window on the
// local clock).
#include <cstdint>
#include <string>
#include <vector>

#include "persistence/MissionData.h"
#include "persistence/UserDataUtil.h"

struct User::Mission : User::DataUtil<User::Mission> {
    static constexpr const char* TypeName = "User+Mission";
    // PinFall, UseReward, AddPin, ClearMission.
    static constexpr int32_t TypeCount = 4;

    // Lists indexed by MissionData::TYPE.
    static inline std::string DailyResetDay = "";
    static inline std::vector<float> DailyMissionProgress = {};
    static inline std::vector<float> IsReceiveList = {};
    static inline std::vector<float> IsClearActionList = {};
    static inline std::vector<float> DispMissionIDList = {};

    static const std::vector<RecordField>& Fields();

    // Once per process at boot: loads, resets when the day is over, pads short
    // lists.
    static void Init();
    // Empties the lists, shows every mission type, stamps now and writes the
    // record.
    static void ResetProgress();
    static int32_t GetProgressCnt(MissionData::TYPE type);
    static void ClearCheck(MissionData::TYPE type);
    static void CheckCompProgress();
    // Memory only: the claim reaches the store with the next write of the record.
    static void SaveReceive(MissionData::TYPE type);
    static bool IsReceived(MissionData::TYPE type);
    static bool IsBadge();
    // The entry point for raising progress; nothing in the game raises it yet.
    static void AddProgress(MissionData::TYPE type, int32_t addProgress) {}

    static void Reset();
};
