#pragma once
// The remote tunables. Each field's name is also its key on the remote-configuration service;
// the defaults are what this game plays with, since remote fetching is switched off.
#include <cstdint>
#include <string>

struct RemoteConfigData {
    std::string ABTestID = "N";
    std::string ABTestName = "NoTest";
    // An interstitial is due only at stage ids where id mod this equals this minus 1.
    double InterstitialInterval = 2;
    // "SceneChange" (when leaving a play) or "AfterResult" (after the result reward).
    std::string InterstitialTiming = "SceneChange";
    // Comma-separated stage indices.
    std::string StageOrder =
        "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29";
    bool IsStartupAdsActive = true;

    bool IsInterstitialStage(int32_t stageID) const;

    // "Remote Config Data", then "   name : value" per field in declaration order, each line
    // ending in a line break.
    std::string ToString() const;
};
