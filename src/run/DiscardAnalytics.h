#pragma once
// An analytics service that is there and keeps nothing: a replay's events were sent when it was
// recorded. It answers as the local file service does when its file opens, at once.
#include "telemetry/AnalyticsService.h"

namespace run {

class DiscardAnalytics final : public AnalyticsService {
  public:
    void CheckDependencies(std::function<void(DependencyStatus)> done) override {
        if (done) done(DependencyStatus::Available);
    }
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetSessionTimeoutSeconds(int64_t) override {}
    void LogEvent(const std::string&, const std::vector<LogParam>&) override {}
};

}  // namespace run
