/*
 * Gives callers constants for the default texts and one shared way to reach the live tunables,
 * which FirebaseRemoteConfigController holds.
 */
#pragma once
// Short names for the remote tunables and their default texts.
#include "telemetry/FirebaseRemoteConfigController.h"

struct RCData {
    static constexpr const char* N = "N";
    static constexpr const char* NoTest = "NoTest";
    static constexpr const char* SceneChange = "SceneChange";
    static constexpr const char* StageOrder =
        "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29";
    static constexpr const char* Default = "Default";

    // Returns the shared object itself, so a write through it changes the values for its other
    // users.
    static RemoteConfigData& Values() { return FirebaseRemoteConfigController::Values; }
};
