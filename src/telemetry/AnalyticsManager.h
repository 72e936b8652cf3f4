#pragma once
// The thin wrapper around the analytics service, one for the whole run. When first enabled it
// checks the service; once that answers "available" it switches collection on, sets a fresh user
// id and becomes Initialized. Events handed over before that (or for a whole run when the
// service is unavailable) wait in memory, in order.
#include <memory>
#include <string>
#include <vector>

#include "framework/KestoSingletonComponent.h"
#include "telemetry/AnalyticsService.h"
#include "telemetry/LogParam.h"

class AnalyticsManager : public KestoUL::Behaviour::SingletonComponent<AnalyticsManager> {
  public:
    static constexpr size_t MaxEventNameLength = 40;
    static constexpr int64_t SessionTimeoutSeconds = 30 * 60;

    // The service the next manager to be enabled will use. Null (the default) means the
    // events file "analytics.jsonl" in the data directory.
    static void SetService(std::shared_ptr<AnalyticsService> service);

    bool Initialized() const { return _initialized; }
    AnalyticsService* Service() const { return _service.get(); }
    const std::string& UserId() const { return _userId; }
    size_t WaitingCount() const { return _waiting.size(); }

    void SendLogEvent(const std::string& eventName);
    void SendLogEvent(const std::string& eventName, const LogParam& parameter);
    void SendLogEvents(const std::string& eventName, const std::vector<LogParam>& parameters);

    // A fresh random identifier in the 36-character hyphenated form.
    static std::string NewGuid();

    void OnEnable() override;

  private:
    struct Waiting {
        std::string name;
        std::vector<LogParam> params;
    };
    static void OnDependencies(platform::Ref<AnalyticsManager> self, DependencyStatus status);
    void InitializeService();
    void Deliver(const std::string& eventName, const std::vector<LogParam>& parameters);

    static inline std::shared_ptr<AnalyticsService> _nextService;

    std::shared_ptr<AnalyticsService> _service;
    std::vector<Waiting> _waiting;
    std::string _userId;
    bool _checkStarted = false;
    bool _initialized = false;
};
