#pragma once
// The analytics event catalogue. The numbers are the keys' own values; the name sent is the
// enumeration's name except for the five loading steps, which share one event name and are told
// apart by their "Progress" parameter.
#include <cstdint>
#include <optional>

enum class LogKey : int32_t {
    Null = 0,  // never sent
    Event_0010_Splash = 1,
    Event_GameLoading_000 = 2,
    Event_GameLoading_025 = 3,
    Event_GameLoading_050 = 4,
    Event_GameLoading_075 = 5,
    Event_GameLoading_100 = 6,
    Event_0030_HomeDisplay = 7,
    Event_0040_1stPlay = 8,
    Event_Today1stSession = 9,
    Event_StageStart = 10,
    Event_ResultDisplay = 11,
    Event_0100_StageClear = 12,
    Event_0110_Retry = 13,
    Event_DispRetry = 14,
    Event_ReturnHome = 15,
    Event_1000_INTStart = 16,
    Event_1010_INTComp = 17,
    Event_1050_RWDStart = 18,
    Event_1060_RWDComp = 19,
    Event_1100_Enhance = 20,
    Event_1150_PlayTime = 21,
    Event_ReleaseFacility = 22,
    Event_2030_PlayData = 23,
    Event_Push_GameOpen = 24,
    Event_AppQuit = 25,
    Event_Impression = 26,
    Event_INTRetryCnt = 27,
};

// One past the highest value: every key is in [0, LogKeyCount).
inline constexpr int32_t LogKeyCount = 28;

// The enumeration's own name ("" for a value outside the catalogue).
const char* ToString(LogKey key);
// The event name sent for the key.
const char* EventNameOf(LogKey key);
// The "Progress" value of a loading step, nothing for the other keys.
std::optional<int64_t> LoadingProgressOf(LogKey key);
