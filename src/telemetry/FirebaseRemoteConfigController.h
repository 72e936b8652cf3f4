#pragma once
// Holds the remote tunables. Fetching is switched off in this game (IsEnable false), so
// Initialize ends at once and the values stay at their defaults.
#include <string>
#include <vector>

#include "platform/Co.h"
#include "telemetry/RemoteConfigData.h"
#include "telemetry/RemoteConfigService.h"

class FirebaseRemoteConfigController {
  public:
    static constexpr bool IsEnable = false;

    static inline bool IsInitialized = false;
    static inline RemoteConfigData Values;
    static inline std::vector<ValueSource> Sources;
    static inline std::string SourceListStr;
    // The service handle; none in this game.
    static inline RemoteConfigService* Service = nullptr;

    // A timed sequence; with fetching off it marks the controller initialised within the call.
    static platform::Co Initialize();
    // Copies the service's values that come from the remote side into Values (a value that does
    // not convert to its field's type keeps the field as it was) and notes every source seen.
    static void SetRemoteConfigData();
    // Adds the A/B-test labels to every later analytics event (replacing earlier ones).
    static void AddAnalyticsParams();
    static void LogLastStatus(const std::string& route);

    // Defaults again, not initialised (tests).
    static void Reset();
};
