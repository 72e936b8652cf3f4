/*
 * Holds the player's main record in memory: the field table used to load and store it, range
 * limits for its stage numbers, index-checked access to the upgrade levels, and the finished
 * tutorial steps. Level changes stay in memory until the record is next saved, while finishing a
 * tutorial step saves at once. StaticLoad has to run first, because a save before it writes
 * nothing.
 */
#include "persistence/UserData.h"

#include <cmath>
#include <string>

#include "platform/Log.h"

namespace {

// Checks against the list's real length, so indices 3 and 4 pass once CheckContainValue has
// lengthened it to 5.
bool ValidLv(int32_t lvID) {
    if (lvID >= 0 && static_cast<size_t>(lvID) < User::Data::Lv.size()) return true;
    platform::Debug::LogWarning("User::Data: no level " + std::to_string(lvID));
    return false;
}

}  // namespace

// Built once, on the first call, so the entries must stand for the static members themselves and
// not for their values at that moment.
const std::vector<RecordField>& User::Data::Fields() {
    static const std::vector<RecordField> fields = {
        {"Coin", Coin},
        {"GachaCoin", GachaCoin},
        {"StageID", StageID},
        {"StageDispOffset", StageDispOffset},
        {"BonusProgress", BonusProgress},
        {"HighScore", HighScore},
        {"IsSoundActive", IsSoundActive},
        {"IsVibrationActive", IsVibrationActive},
        {"CoinStr", CoinStr},
        {"Lv", Lv},
        {"StartLv", StartLv},
        {"SaveStageID", SaveStageID},
        {"LastBootTime", LastBootTime},
        {"SkinID", SkinID},
        {"Score", Score},
        {"NextUnlockSkinID", NextUnlockSkinID},
        {"CanUnlockSkinIDList", CanUnlockSkinIDList},
        {"RewardGaugeProgress", RewardGaugeProgress},
        {"IsGetWelcomeBonus", IsGetWelcomeBonus},
        {"EndTutorialIDList", EndTutorialIDList},
        {"ReleaseIDList", ReleaseIDList},
        {"FeverPoint", FeverPoint},
        {"GamePlayMode", GamePlayMode},
        {"SaveDataJson", SaveDataJson},
    };
    return fields;
}

// Both upper limits are 1,000,000,000, so StageNo() adds up to at most 2,000,000,000, which fits
// an int32_t. SaveStageID may also be -1, its default.
void User::Data::ClampLoaded() {
    RecordStore::Clamp(TypeName, "StageID", StageID, 0, MaxStageID);
    RecordStore::Clamp(TypeName, "StageDispOffset", StageDispOffset, 0, MaxStageDispOffset);
    RecordStore::Clamp(TypeName, "SaveStageID", SaveStageID, -1, MaxStageID);
}

int32_t User::Data::GetLv(int32_t lvID) {
    if (!ValidLv(lvID)) return 0;
    const float v = Lv[static_cast<size_t>(lvID)];
    // Fraction dropped; out-of-range values are pinned instead of overflowing.
    if (std::isnan(v)) return 0;
    // The literal rounds up to 2147483648 as a float, so every value that gets past both checks
    // fits the cast; 2.9 becomes 2.
    if (v >= 2147483647.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

void User::Data::SetLv(int32_t lvID, float value) {
    if (ValidLv(lvID)) Lv[static_cast<size_t>(lvID)] = value;
}

void User::Data::LvAdd(int32_t lvID, float add) {
    if (ValidLv(lvID)) Lv[static_cast<size_t>(lvID)] += add;
}

void User::Data::CheckContainValue() {
    while (Lv.size() < static_cast<size_t>(ParamCnt + 2)) {
        Lv.push_back(1);
        StartLv.push_back(1);
    }
}

// Being in the map is what counts; the stored bool is not looked at.
bool User::Data::IsEndTutorial(float id) { return EndTutorialIDList.count(id) > 0; }

void User::Data::EndTutorial(float id) {
    if (IsEndTutorial(id)) return;
    EndTutorialIDList[id] = true;
    StaticSave();
}

void User::Data::Reset() {
    Coin = 0;
    GachaCoin = 0;
    StageID = 0;
    StageDispOffset = 1;
    BonusProgress = 0;
    HighScore = 0;
    IsSoundActive = true;
    IsVibrationActive = true;
    // assign(1, '0'), not = "0": GCC 12 misreads the latter as an overlapping copy (-Wrestrict).
    CoinStr.assign(1, '0');
    Lv = {1, 1, 1};
    StartLv = {1, 1, 1};
    SaveStageID = -1;
    LastBootTime = DefaultDay;
    SkinID = 0;
    Score.assign(1, '0');
    NextUnlockSkinID = 1;
    CanUnlockSkinIDList = {0};
    RewardGaugeProgress = 0;
    IsGetWelcomeBonus = false;
    EndTutorialIDList = {};
    ReleaseIDList = {};
    FeverPoint = 0;
    GamePlayMode = 0;
    SaveDataJson = "";
    // This is the record's own flag from DataUtil, not User::isDataLoaded. With it down,
    // StaticSave writes nothing until the next StaticLoad.
    isDataLoaded = false;
}
