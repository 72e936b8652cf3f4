/*
 * Lets a test start and relaunch the analytics stack and look at what reached the service.
 * StartAnalytics installs the fake service and then creates the manager; accepted events end up in
 * the fake's list, where Find and ParamNames read them. Relaunch swaps in an empty fake and resets
 * the static run state, while the disk and the clock carry on, so a later launch knows earlier
 * ones through saved values. The fake's way of answering is set before StartAnalytics.
 */
#pragma once
// A headless world for the analytics tests: an in-memory store that survives relaunches, a fake
// clock (UTC+9, so local and UTC calendar days differ), a fake analytics service and the run
// state of the sender, the template and the remote values back to a fresh process.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persistence/UserData.h"
#include "platform/Clock.h"
#include "platform/MemoryPrefsBackend.h"
#include "platform/Prefs.h"
#include "play/ConstSession.h"
#include "play/Game.h"
#include "support/HeadlessWorld.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/AnalyticsService.h"
#include "telemetry/FirebaseRemoteConfigController.h"
#include "telemetry/LogBase.h"
#include "telemetry/LogParam.h"
#include "telemetry/YarrowLog.h"

class FakeAnalyticsService final : public AnalyticsService {
  public:
    bool answerAtOnce = true;
    DependencyStatus status = DependencyStatus::Available;
    // Holds the callback while answerAtOnce is false; status is read when the answer is given, so
    // a test may change it in between.
    std::function<void(DependencyStatus)> heldAnswer;
    std::vector<LogResult> events;
    std::string userId;
    bool collectionEnabled = false;
    std::string signUpMethod;
    int64_t timeout = 0;

    void CheckDependencies(std::function<void(DependencyStatus)> done) override {
        if (answerAtOnce)
            done(status);
        else
            heldAnswer = std::move(done);
    }
    void Answer() {
        // The callback is moved out and the slot emptied before the call, so a second Answer does
        // nothing and a new check made from inside the callback is kept.
        auto done = std::move(heldAnswer);
        heldAnswer = nullptr;
        if (done) done(status);
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        if (name == UserPropertySignUpMethod) signUpMethod = value;
    }
    void SetUserId(const std::string& id) override { userId = id; }
    void SetSessionTimeoutSeconds(int64_t seconds) override { timeout = seconds; }
    void LogEvent(const std::string& name, const std::vector<LogParam>& params) override {
        events.push_back({name, params});
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.EventName);
        return names;
    }
};

class TelemetryWorld : public testing_support::HeadlessWorld {
  protected:
    TelemetryWorld() {
        platform::Clock::Install(&clock);
        FreshProcess();
    }
    ~TelemetryWorld() override {
        AnalyticsManager::SetService(nullptr);
        YarrowLog::ResetRun();
        LogBase::ResetRun();
        FirebaseRemoteConfigController::Reset();
        engine.DestroyAll();
        // The prefs backend borrows disk and the clock was installed by address; both are members
        // that die after this body, so they are uninstalled here, once the engine's objects are
        // gone.
        platform::Prefs::Install(nullptr);
        platform::Clock::Install(nullptr);
    }

    // The analytics service comes up (answering at once unless told otherwise).
    AnalyticsManager* StartAnalytics() {
        AnalyticsManager::SetService(service);
        return Make("analytics")->AddComponent<AnalyticsManager>();
    }

    // A new launch over what was flushed; the analytics service is not up yet.
    void Relaunch() {
        engine.DestroyAll();
        service = std::make_shared<FakeAnalyticsService>();
        FreshProcess();
    }

    const LogParam* Find(const LogResult& e, const std::string& name) const {
        // The first match wins, so a repeated name goes unnoticed here. The pointer reaches into
        // e's own list and lasts only while that list is unchanged.
        for (const auto& p : e.Parameters)
            if (p.Name == name) return &p;
        return nullptr;
    }
    std::vector<std::string> ParamNames(const LogResult& e) const {
        std::vector<std::string> names;
        for (const auto& p : e.Parameters) names.push_back(p.Name);
        return names;
    }

    // Starts at 22:13:20 UTC, which nine hours ahead is 07:13:20 on the next local day.
    platform::FakeClock clock{1700000000, 9 * 3600};
    platform::MemoryPrefsBackend disk;
    std::shared_ptr<FakeAnalyticsService> service = std::make_shared<FakeAnalyticsService>();

  private:
    void FreshProcess() {
        platform::Prefs::Install(std::make_unique<platform::BorrowedPrefsBackend>(disk));
        AnalyticsManager::SetService(nullptr);
        YarrowLog::ResetRun();
        LogBase::ResetRun();
        FirebaseRemoteConfigController::Reset();
        User::Data::Reset();
        Const::Session::Reset();
        Game::Reset();
    }
};
