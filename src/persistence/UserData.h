#pragma once
// Coins, stage, upgrade levels, settings, skins and one-time flags.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "persistence/UserDataUtil.h"

struct User::Data : User::DataUtil<User::Data> {
    static constexpr const char* TypeName = "User+Data";
    // Matches Const::ParamCnt: the number of upgrade kinds.
    static constexpr int32_t ParamCnt = 3;
    static constexpr const char* DefaultDay = "YYYYMMDD";  // Const::DEFAULT_DAY: never stamped

    // Stored fields, in this order.
    static inline float Coin = 0;
    static inline float GachaCoin = 0;
    static inline int32_t StageID = 0;
    static inline int32_t StageDispOffset = 1;
    static inline int32_t BonusProgress = 0;
    static inline float HighScore = 0;
    static inline bool IsSoundActive = true;
    static inline bool IsVibrationActive = true;
    static inline std::string CoinStr = "0";
    static inline std::vector<float> Lv = {1, 1, 1};
    static inline std::vector<float> StartLv = {1, 1, 1};
    static inline int32_t SaveStageID = -1;
    static inline std::string LastBootTime = DefaultDay;
    static inline int32_t SkinID = 0;
    static inline std::string Score = "0";
    static inline int32_t NextUnlockSkinID = 1;
    static inline std::vector<int32_t> CanUnlockSkinIDList = {0};
    static inline float RewardGaugeProgress = 0;
    static inline bool IsGetWelcomeBonus = false;
    static inline std::map<float, bool> EndTutorialIDList = {};
    static inline std::vector<int32_t> ReleaseIDList = {};
    static inline float FeverPoint = 0;
    static inline int32_t GamePlayMode = 0;
    static inline std::string SaveDataJson = "";

    static const std::vector<RecordField>& Fields();
    // Stage numbers no play reaches, low enough that StageNo() and a stage won after it never
    // overflow.
    static constexpr int32_t MaxStageID = 1'000'000'000;
    static constexpr int32_t MaxStageDispOffset = 1'000'000'000;
    // Run by StaticLoad: the stage numbers into their ranges (the carried fields stay as stored).
    static void ClampLoaded();

    static int32_t StageNo() { return StageID + StageDispOffset; }

    // Level indices: 0 power, 1 stamina, 2 coin. None of these writes the store.
    static int32_t GetLv(int32_t lvID);
    static void SetLv(int32_t lvID, float value);
    static void LvAdd(int32_t lvID, float add);
    static int32_t GetLvID(int32_t lvID) { return lvID; }
    static int32_t PowerLv() { return GetLv(0); }
    static void SetPowerLv(float value) { SetLv(0, value); }
    static int32_t StaminaLv() { return GetLv(1); }
    static void SetStaminaLv(float value) { SetLv(1, value); }
    static int32_t CoinLv() { return GetLv(2); }
    static void SetCoinLv(float value) { SetLv(2, value); }

    // Lengthens Lv and StartLv to ParamCnt + 2 elements with 1s.
    static void CheckContainValue();
    static void Initialize() { Update(); }
    // A plain call made at boot and on every return to the game scene, not a frame callback.
    static void Update() { CheckContainValue(); }

    static bool IsEndTutorial(float id);
    // Marks the step done and writes the record (once per step).
    static void EndTutorial(float id);

    // Back to the values of a fresh process, not loaded (tests, and wiping a save).
    static void Reset();
};
