#pragma once
// The parameter lists of the catalogue's events, in the order and of the kinds the analytics
// dashboards expect. Play data comes from Game::GetPlayData.
#include <cstdint>
#include <string>
#include <vector>

#include "telemetry/LogParam.h"

namespace LogParams {

// Event_1000_INTStart, Event_1050_RWDStart: "placement", then the caller's own parameters.
std::vector<LogParam> Ad(const std::string& placement, const std::vector<LogParam>& extra = {});
// Event_1010_INTComp, Event_1060_RWDComp: the ad parameters, then "isSuccess" (0 / 1).
std::vector<LogParam> AdComp(const std::string& placement, const std::vector<LogParam>& extra,
                             bool isSuccess);
// Event_1100_Enhance.
std::vector<LogParam> Enhance(int64_t enhanceID, const std::string& enhanceType, int64_t powerLv, bool isAds);
// Event_1150_PlayTime: the play-time mark passed, seconds since start.
std::vector<LogParam> PlayTime(double time);
// Event_ReleaseFacility: the FacilityID name, the object's release id, the object's name.
std::vector<LogParam> ReleaseFacility(const std::string& facilityType, int64_t facilityID,
                                      const std::string& objectName);
// Event_Push_GameOpen; "os" is always "Android".
std::vector<LogParam> PushGameOpen(const std::string& channel, int64_t id, int64_t badgeCount,
                                   const std::string& intentData, const std::string& title,
                                   const std::string& text);
// Event_AppQuit; route is "OnApplicationPause" or "OnApplicationQuit".
std::vector<LogParam> AppQuit(int64_t tapCount, int64_t prevTapCount, double playTime,
                              const std::string& route);
// Event_INTRetryCnt: failed interstitial loads before this success.
std::vector<LogParam> INTRetryCnt(int64_t retryCount);
// The same into a list the caller keeps (the event comes with every interstitial loaded).
void INTRetryCnt(int64_t retryCount, std::vector<LogParam>& out);

}  // namespace LogParams
