/*
 * Builds ordered parameter lists for analytics events and hands them to the caller, sending and
 * storing nothing. The C++ type of an argument picks the LogParam constructor, and so the kind the
 * service receives: strings stay text, int64_t and bool become integers, double stays a double.
 * Changing an argument's type here therefore changes the reported kind.
 */
#include "telemetry/LogParams.h"

namespace LogParams {

std::vector<LogParam> Ad(const std::string& placement, const std::vector<LogParam>& extra) {
    std::vector<LogParam> params{LogParam("placement", placement)};
    params.insert(params.end(), extra.begin(), extra.end());
    return params;
}

std::vector<LogParam> AdComp(const std::string& placement, const std::vector<LogParam>& extra,
                             bool isSuccess) {
    std::vector<LogParam> params = Ad(placement, extra);
    // Last, after the caller's extras, so its position moves with them: two extras put it fourth.
    params.emplace_back("isSuccess", isSuccess);
    return params;
}

std::vector<LogParam> Enhance(int64_t enhanceID, const std::string& enhanceType, int64_t powerLv,
                              bool isAds) {
    return {LogParam("enhanceID", enhanceID), LogParam("EnhanceType", enhanceType),
            LogParam("PowerLv", powerLv), LogParam("isAds", isAds)};
}

std::vector<LogParam> PlayTime(double time) { return {LogParam("Time", time)}; }

std::vector<LogParam> ReleaseFacility(const std::string& facilityType, int64_t facilityID,
                                      const std::string& objectName) {
    return {LogParam("FacilityType", facilityType), LogParam("FacilityID", facilityID),
            LogParam("ObjectName", objectName)};
}

std::vector<LogParam> PushGameOpen(const std::string& channel, int64_t id, int64_t badgeCount,
                                   const std::string& intentData, const std::string& title,
                                   const std::string& text) {
    // The literal "Android" needs LogParam's const char* constructor; without it, C++ would prefer
    // the bool one and report 1.
    return {LogParam("channel", channel),       LogParam("id", id),       LogParam("badgeCount", badgeCount),
            LogParam("intentData", intentData), LogParam("title", title), LogParam("text", text),
            LogParam("os", "Android")};
}

std::vector<LogParam> AppQuit(int64_t tapCount, int64_t prevTapCount, double playTime,
                              const std::string& route) {
    return {LogParam("tap_count", tapCount), LogParam("prev_tap_count", prevTapCount),
            LogParam("PlayTime", playTime), LogParam("route", route)};
}

std::vector<LogParam> INTRetryCnt(int64_t retryCount) {
    std::vector<LogParam> out;
    INTRetryCnt(retryCount, out);
    return out;
}
void INTRetryCnt(int64_t retryCount, std::vector<LogParam>& out) {
    // Drops the previous call's entry, so a reused list holds exactly one; the vector's capacity
    // stays.
    out.clear();
    out.emplace_back("RetryCount", retryCount);
}

}  // namespace LogParams
