/*
 * Tracks the daily missions in float lists indexed by mission type, with the targets taken from
 * the parameter container. Init loads the record, starts a new day when the old one has run out
 * and pads the lists; the other methods then work on those lists in memory. Only ResetProgress
 * writes the store here, so progress, clear flags and claims wait for a later save. Without a
 * parameter container, no mission counts as cleared and no badge shows.
 */
#include "persistence/UserMission.h"

#include <cmath>

#include "persistence/ParameterContainer.h"
#include "persistence/UserDateText.h"

namespace {

std::vector<MissionData>* DailyMissions() {
    ParameterContainer* params = ParameterContainer::Inst;
    return params ? &params->DailyMissionDataList : nullptr;
}

// Returns the first row of that type, pointing into the container's own list, or null when there
// is none.
const MissionData* FindMission(MissionData::TYPE type) {
    std::vector<MissionData>* list = DailyMissions();
    if (!list) return nullptr;
    for (const MissionData& m : *list) {
        if (m.Type == type) return &m;
    }
    return nullptr;
}

// Lists can be shorter than the number of types, for example right after ResetProgress. At() does
// no check of its own, so callers test this first.
bool InRange(const std::vector<float>& list, MissionData::TYPE type) {
    const int32_t i = static_cast<int32_t>(type);
    return i >= 0 && static_cast<size_t>(i) < list.size();
}

float& At(std::vector<float>& list, MissionData::TYPE type) { return list[static_cast<size_t>(type)]; }

// Zeros at the end up to one entry per mission type; what is there stays (a claim is a claim).
void PadToTypes(std::vector<float>& list) {
    if (list.size() < static_cast<size_t>(User::Mission::TypeCount))
        list.resize(static_cast<size_t>(User::Mission::TypeCount), 0.0f);
}

int32_t ToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

}  // namespace

const std::vector<RecordField>& User::Mission::Fields() {
    static const std::vector<RecordField> fields = {
        {"DailyResetDay", DailyResetDay},         {"DailyMissionProgress", DailyMissionProgress},
        {"IsReceiveList", IsReceiveList},         {"IsClearActionList", IsClearActionList},
        {"DispMissionIDList", DispMissionIDList},
    };
    return fields;
}

void User::Mission::Init() {
    // Must come first: the stamp is read from the store, and ResetProgress can only save a loaded
    // record.
    StaticLoad();
    int64_t elapsed = 0;
    if (!UserDateText::TrySecondsSince(DailyResetDay, elapsed)) {
        // First launch, or a stamp that does not read back: the day starts now
        // (written with the record's next save).
        DailyResetDay = UserDateText::Now();
    } else if (elapsed > UserDateText::OneDaySeconds) {
        ResetProgress();
    }
    // Runs after a possible reset, which leaves these three lists empty; each then holds four
    // zeros.
    for (std::vector<float>* list : {&DailyMissionProgress, &IsReceiveList, &IsClearActionList}) PadToTypes(*list);
}

void User::Mission::ResetProgress() {
    DailyMissionProgress.clear();
    IsReceiveList.clear();
    DispMissionIDList.clear();
    IsClearActionList.clear();
    for (int32_t t = 0; t < TypeCount; ++t) DispMissionIDList.push_back(static_cast<float>(t));
    DailyResetDay = UserDateText::Now();
    StaticSave();
}

int32_t User::Mission::GetProgressCnt(MissionData::TYPE type) {
    if (!InRange(DailyMissionProgress, type)) return 0;
    return ToInt(At(DailyMissionProgress, type));
}

// Raises the clear flag once the target is reached: with Cnt 3, progress 2 leaves it at 0 and
// progress 3 sets it to 1. It is not lowered here again.
void User::Mission::ClearCheck(MissionData::TYPE type) {
    const MissionData* mission = FindMission(type);
    if (!mission || !InRange(IsClearActionList, type) || !InRange(DailyMissionProgress, type)) return;
    if (At(IsClearActionList, type) == 0 &&
        At(DailyMissionProgress, type) >= static_cast<float>(mission->Cnt)) {
        At(IsClearActionList, type) = 1;
    }
}

void User::Mission::CheckCompProgress() {
    std::vector<MissionData>* list = DailyMissions();
    if (!list) return;
    int32_t count = 0;
    for (const MissionData& m : *list) {
        if (GetProgressCnt(m.Type) >= m.Cnt) ++count;
    }
    const MissionData::TYPE clear = MissionData::TYPE::ClearMission;
    const MissionData* clearMission = FindMission(clear);
    if (!clearMission || !InRange(DailyMissionProgress, clear)) return;
    float& progress = At(DailyMissionProgress, clear);
    // Progress above the count is kept. Otherwise it becomes the count, capped at the target: with
    // Cnt 3, a count of 2 gives 2 and a count of 4 gives 3. Written as a negated test so that a
    // NaN is replaced too.
    if (!(progress > static_cast<float>(count))) {
        progress = static_cast<float>(count < clearMission->Cnt ? count : clearMission->Cnt);
    }
    ClearCheck(clear);
}

void User::Mission::SaveReceive(MissionData::TYPE type) {
    // Without the padding, a claim made while the list is empty would be dropped.
    PadToTypes(IsReceiveList);
    if (InRange(IsReceiveList, type)) At(IsReceiveList, type) = 1;
}

bool User::Mission::IsReceived(MissionData::TYPE type) {
    return InRange(IsReceiveList, type) && At(IsReceiveList, type) != 0;
}

// True as soon as one mission has reached its target and is unclaimed; it goes by progress, not by
// the clear flags.
bool User::Mission::IsBadge() {
    std::vector<MissionData>* list = DailyMissions();
    if (!list) return false;
    for (const MissionData& m : *list) {
        if (!IsReceived(m.Type) && GetProgressCnt(m.Type) >= m.Cnt) return true;
    }
    return false;
}

void User::Mission::Reset() {
    DailyResetDay = "";
    DailyMissionProgress = {};
    IsReceiveList = {};
    IsClearActionList = {};
    DispMissionIDList = {};
    isDataLoaded = false;
}
