#pragma once
// The one way the game reports analytics events:
//
//   YarrowLog::Send(LogKey::Event_StageStart, ToLogParams(Game::Inst()->GetPlayData("StartGame")));
//
// Events wait in memory until the analytics service has once been seen ready; then the waiting
// ones go first, in order. Each event carries the caller's parameters, the common parameters
// (app name, first-launch moment, launch counts, A/B-test labels once added) and the stage
// parameters read when it is sent.
#include <memory>
#include <string>
#include <vector>

#include "telemetry/EventLogger.h"
#include "telemetry/ILogEvent.h"
#include "telemetry/LogKey.h"
#include "telemetry/LogParam.h"

namespace Const {
struct EventParam;
}

class YarrowLog final : public ILogEvent {
  public:
    YarrowLog(LogKey key, std::vector<LogParam> addParam, std::string additionalEventName = {});

    // Null is ignored. additionalEventName is carried along but never changes the name sent.
    static void Send(LogKey key, const std::vector<LogParam>& addParam = {},
                     const std::string& additionalEventName = {});
    static void Send(LogKey key, const std::vector<Const::EventParam>& addParam,
                     const std::string& additionalEventName = {});
    // Appends a common parameter, or replaces the one of the same name where it stands.
    static void AddDefaultParam(const LogParam& param);
    static const std::vector<LogParam>& DefaultParams();
    // The event logger the sender uses (no day prefix, day suffix "_").
    static EventLogger& Inst();
    // Every key once, in value order (test tool).
    static void DebugAllSend();

    static size_t WaitingCount();
    // Forgets the run's sender state, counters included, as a new process would (tests).
    static void ResetRun();

    LogKey Key() const { return _key; }
    const std::string& AdditionalEventName() const { return _additionalEventName; }

    ESameLogRepeatState SameLogRepeatState() const override { return ESameLogRepeatState::Every; }
    bool UseDayPrefix() const override { return true; }
    bool CanSend() const override { return true; }
    std::string GenerateEventName() const override;
    std::vector<LogParam> GetParameters() const override;

  private:
    static void TrySend(std::unique_ptr<YarrowLog> logEvent);
    // The parameters an event of `key` carries, written over what `out` held.
    static void FillParameters(LogKey key, const std::vector<LogParam>& addParam, std::vector<LogParam>& out);

    LogKey _key;
    std::vector<LogParam> _addParam;
    std::string _additionalEventName;
};
