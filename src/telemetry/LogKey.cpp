/*
 * Maps event keys to the names sent, through a table indexed by the key's number and a switch that
 * recognises the loading steps.
 */
#include "telemetry/LogKey.h"

namespace {

// Entry n must be the name of the key with value n, so a new key needs its name at the same
// position. An entry left out at the end would be a null pointer, not a compile error.
constexpr const char* kNames[LogKeyCount] = {
    "Null",
    "Event_0010_Splash",
    "Event_GameLoading_000",
    "Event_GameLoading_025",
    "Event_GameLoading_050",
    "Event_GameLoading_075",
    "Event_GameLoading_100",
    "Event_0030_HomeDisplay",
    "Event_0040_1stPlay",
    "Event_Today1stSession",
    "Event_StageStart",
    "Event_ResultDisplay",
    "Event_0100_StageClear",
    "Event_0110_Retry",
    "Event_DispRetry",
    "Event_ReturnHome",
    "Event_1000_INTStart",
    "Event_1010_INTComp",
    "Event_1050_RWDStart",
    "Event_1060_RWDComp",
    "Event_1100_Enhance",
    "Event_1150_PlayTime",
    "Event_ReleaseFacility",
    "Event_2030_PlayData",
    "Event_Push_GameOpen",
    "Event_AppQuit",
    "Event_Impression",
    "Event_INTRetryCnt",
};

}  // namespace

const char* ToString(LogKey key) {
    const auto i = static_cast<int32_t>(key);
    return i >= 0 && i < LogKeyCount ? kNames[i] : "";
}

const char* EventNameOf(LogKey key) {
    // This tests whether a progress value is present, not its size, so the 0 of the first loading
    // step also selects the shared name.
    if (LoadingProgressOf(key)) return "Event_0020_GameLoading";
    return ToString(key);
}

std::optional<int64_t> LoadingProgressOf(LogKey key) {
    switch (key) {
        case LogKey::Event_GameLoading_000:
            return 0;
        case LogKey::Event_GameLoading_025:
            return 25;
        case LogKey::Event_GameLoading_050:
            return 50;
        case LogKey::Event_GameLoading_075:
            return 75;
        case LogKey::Event_GameLoading_100:
            return 100;
        default:
            return std::nullopt;
    }
}
