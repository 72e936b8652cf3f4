/*
 * Decides from the tunables which stages are due an interstitial, and renders the tunables as
 * readable text.
 */
#include "telemetry/RemoteConfigData.h"

#include <cmath>

#include "telemetry/LogParam.h"

// With the default interval of 2, stage 3 leaves 1, which equals 2 - 1, so it matches; stage 4
// leaves 0 and does not. An interval of 1 matches each stage id.
bool RemoteConfigData::IsInterstitialStage(int32_t stageID) const {
    // A zero or non-finite interval gives NaN here and so never matches.
    return std::fmod(static_cast<double>(stageID), InterstitialInterval) == InterstitialInterval - 1;
}

std::string RemoteConfigData::ToString() const {
    std::string text = "Remote Config Data\n";
    auto line = [&text](const char* name, const std::string& value) {
        text += std::string("   ") + name + " : " + value + "\n";
    };
    line("ABTestID", ABTestID);
    line("ABTestName", ABTestName);
    line("InterstitialInterval", LogParam::DoubleText(InterstitialInterval));
    line("InterstitialTiming", InterstitialTiming);
    line("StageOrder", StageOrder);
    line("IsStartupAdsActive", IsStartupAdsActive ? "True" : "False");
    return text;
}
