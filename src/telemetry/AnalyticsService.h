#pragma once
// The outside analytics service as AnalyticsManager sees it. The local implementation appends
// events to a file (FileAnalyticsService); tests install a fake.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/EnumTable.h"
#include "telemetry/LogParam.h"

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
inline constexpr auto DependencyStatusNames = platform::EnumNames<DependencyStatus>({
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
});
const char* ToString(DependencyStatus status);

class AnalyticsService {
  public:
    // The standard user property that names how the player signed up.
    static constexpr const char* UserPropertySignUpMethod = "sign_up_method";

    virtual ~AnalyticsService() = default;

    // Answers on the main thread, possibly inside the call.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetSessionTimeoutSeconds(int64_t seconds) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<LogParam>& params) = 0;
    // What went wrong with the last failed check, for the log ("" when nothing).
    virtual std::string LastProblem() const { return {}; }
};
