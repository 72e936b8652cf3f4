/*
 * Copies a fixed set of settings from Service into Values and records where they came from. All of
 * it is static state shared by the whole program. AddAnalyticsParams passes on the labels Values
 * holds at that moment, so it belongs after SetRemoteConfigData; a later fetch does not update
 * labels already added.
 */
#include "telemetry/FirebaseRemoteConfigController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/Log.h"
#include "play/Const.h"
#include "telemetry/LogParam.h"
#include "telemetry/YarrowLog.h"

// The switch exists in two places; changing only one of them stops the build here.
static_assert(FirebaseRemoteConfigController::IsEnable == Const::IsRemoteConfigEnable,
              "the remote-configuration switch is set in Const");

const char* ToString(ValueSource source) { return platform::NameOf(ValueSourceNames, source, "StaticValue"); }

namespace {

// Accepts the text only if all of it is one finite number: "1.5" passes, "1.5s", "inf" and "1e999"
// do not. The leading-space test is needed because strtod skips such space itself. On false, out
// is untouched.
bool TryDouble(const std::string& text, double& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Case is ignored, so "TRUE" and "On" are true. Empty text counts as false, whereas TryDouble
// rejects it; "2" is rejected and leaves out untouched.
bool TryBool(std::string text, bool& out) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "1" || text == "true" || text == "t" || text == "yes" || text == "y" || text == "on") {
        out = true;
        return true;
    }
    if (text == "0" || text == "false" || text == "f" || text == "no" || text == "n" || text == "off" ||
        text.empty()) {
        out = false;
        return true;
    }
    return false;
}

}  // namespace

platform::Co FirebaseRemoteConfigController::Initialize() {
    if (IsEnable && Service) SetRemoteConfigData();
    // Set even when nothing was fetched: it tells that this step is over, not that the values are
    // remote.
    IsInitialized = true;
    co_return;
}

void FirebaseRemoteConfigController::SetRemoteConfigData() {
    if (!Service) return;
    auto fetch = [](const char* key, auto& field) {
        const RemoteConfigValue value = Service->GetValue(key);
        // Noted before the remote-only test below, so sources whose values are not used are listed
        // too, once each in the order first seen.
        if (std::find(Sources.begin(), Sources.end(), value.Source) == Sources.end())
            Sources.push_back(value.Source);
        if (value.Source != ValueSource::RemoteValue) return;
        using F = std::decay_t<decltype(field)>;
        // A field of any type other than these three would match no branch and silently keep its
        // value; a new type needs its own branch.
        if constexpr (std::is_same_v<F, std::string>) {
            field = value.Text;
        } else if constexpr (std::is_same_v<F, double>) {
            double v = 0;
            if (TryDouble(value.Text, v)) field = v;
        } else if constexpr (std::is_same_v<F, bool>) {
            bool v = false;
            if (TryBool(value.Text, v)) field = v;
        }
    };
    fetch("ABTestID", Values.ABTestID);
    fetch("ABTestName", Values.ABTestName);
    fetch("InterstitialInterval", Values.InterstitialInterval);
    fetch("InterstitialTiming", Values.InterstitialTiming);
    fetch("StageOrder", Values.StageOrder);
    fetch("IsStartupAdsActive", Values.IsStartupAdsActive);
    // Rebuilt from the whole list, because Sources keeps what earlier calls saw until Reset.
    SourceListStr.clear();
    for (size_t i = 0; i < Sources.size(); ++i) {
        if (i) SourceListStr += ",";
        SourceListStr += ToString(Sources[i]);
    }
}

void FirebaseRemoteConfigController::AddAnalyticsParams() {
    YarrowLog::AddDefaultParam(LogParam("ABTestName", Values.ABTestName));
    YarrowLog::AddDefaultParam(LogParam("ABTestID", Values.ABTestID));
}

void FirebaseRemoteConfigController::LogLastStatus(const std::string& route) {
    const std::string status = Service ? Service->LastFetchStatus() : "Disabled";
    const std::string reason = Service ? Service->LastFetchFailureReason() : "None";
    platform::Debug::LogError("error @" + route + "\r\n    LastFetchFailure\r\n        Status : " + status +
                              "\r\n        Reason : " + reason);
}

void FirebaseRemoteConfigController::Reset() {
    IsInitialized = false;
    Values = RemoteConfigData{};
    Sources.clear();
    SourceListStr.clear();
    // Only the pointer is dropped; the service object is not deleted.
    Service = nullptr;
}
