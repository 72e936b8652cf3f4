#pragma once
// The analytics event catalogue. The numbers are the keys' own values; the name sent is the
// enumeration's name except for the five loading steps, which share one event name and are told
// apart by their "Progress" parameter.
#include <cstdint>
#include <optional>

#include "platform/EnumTable.h"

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

inline constexpr auto LogKeyNames = platform::EnumNames<LogKey>({
    {LogKey::Null, "Null"},
    {LogKey::Event_0010_Splash, "Event_0010_Splash"},
    {LogKey::Event_GameLoading_000, "Event_GameLoading_000"},
    {LogKey::Event_GameLoading_025, "Event_GameLoading_025"},
    {LogKey::Event_GameLoading_050, "Event_GameLoading_050"},
    {LogKey::Event_GameLoading_075, "Event_GameLoading_075"},
    {LogKey::Event_GameLoading_100, "Event_GameLoading_100"},
    {LogKey::Event_0030_HomeDisplay, "Event_0030_HomeDisplay"},
    {LogKey::Event_0040_1stPlay, "Event_0040_1stPlay"},
    {LogKey::Event_Today1stSession, "Event_Today1stSession"},
    {LogKey::Event_StageStart, "Event_StageStart"},
    {LogKey::Event_ResultDisplay, "Event_ResultDisplay"},
    {LogKey::Event_0100_StageClear, "Event_0100_StageClear"},
    {LogKey::Event_0110_Retry, "Event_0110_Retry"},
    {LogKey::Event_DispRetry, "Event_DispRetry"},
    {LogKey::Event_ReturnHome, "Event_ReturnHome"},
    {LogKey::Event_1000_INTStart, "Event_1000_INTStart"},
    {LogKey::Event_1010_INTComp, "Event_1010_INTComp"},
    {LogKey::Event_1050_RWDStart, "Event_1050_RWDStart"},
    {LogKey::Event_1060_RWDComp, "Event_1060_RWDComp"},
    {LogKey::Event_1100_Enhance, "Event_1100_Enhance"},
    {LogKey::Event_1150_PlayTime, "Event_1150_PlayTime"},
    {LogKey::Event_ReleaseFacility, "Event_ReleaseFacility"},
    {LogKey::Event_2030_PlayData, "Event_2030_PlayData"},
    {LogKey::Event_Push_GameOpen, "Event_Push_GameOpen"},
    {LogKey::Event_AppQuit, "Event_AppQuit"},
    {LogKey::Event_Impression, "Event_Impression"},
    {LogKey::Event_INTRetryCnt, "Event_INTRetryCnt"},
});
static_assert(LogKeyNames.size() == LogKeyCount, "every key has its name");

// The enumeration's own name ("" for a value outside the catalogue).
const char* ToString(LogKey key);
// The event name sent for the key.
const char* EventNameOf(LogKey key);
// The "Progress" value of a loading step, nothing for the other keys.
std::optional<int64_t> LoadingProgressOf(LogKey key);
