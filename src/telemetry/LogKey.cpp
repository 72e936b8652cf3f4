/*
 * Maps event keys to the names sent. The loading steps are listed only in LoadingProgressOf, which
 * EventNameOf consults first.
 */
#include "telemetry/LogKey.h"

const char* ToString(LogKey key) { return platform::NameOf(LogKeyNames, key); }

const char* EventNameOf(LogKey key) {
    // Tests whether there is a progress, not its number, so Event_GameLoading_000 with progress 0
    // still gets the shared name.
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
