#include "telemetry/YarrowLog.h"

#include <optional>
#include <utility>

#include "persistence/UserData.h"
#include "platform/Prefs.h"
#include "play/Const.h"
#include "play/ConstSession.h"
#include "play/Game.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/PlayDayReader.h"
#include "telemetry/SessionCounter.h"

namespace {

// The sender's state for one run, made on first use.
struct SenderState {
    EventLogger logger{"", "_"};
    std::vector<LogParam> defaults;
    std::optional<PlayDayReader> playDay;
    std::vector<std::unique_ptr<YarrowLog>> waiting;
    bool serviceSeenReady = false;
};

std::unique_ptr<SenderState> g_state;

SenderState& State() {
    if (g_state) return *g_state;
    g_state = std::make_unique<SenderState>();
    SenderState& s = *g_state;
    // The first-launch moment as stored before this run's reader may store it: empty on the
    // very first launch.
    s.defaults.emplace_back("AppName", Const::AppName);
    s.defaults.emplace_back("StartDay", platform::Prefs::GetString(PlayDayReader::AwakeTimeKey));
    const SessionCounter& counter = SessionCounter::Run();
    s.defaults.emplace_back("TodaySessionCount", counter.TodaySessionCount());
    s.defaults.emplace_back("TotalSessionCount", counter.AllSessionCount());
    s.playDay.emplace(s.logger);
    return s;
}

bool ServiceReady() {
    const AnalyticsManager* analytics = AnalyticsManager::Inst();
    return analytics && analytics->Initialized();
}

}  // namespace

YarrowLog::YarrowLog(LogKey key, std::vector<LogParam> addParam, std::string additionalEventName)
    : _key(key), _addParam(std::move(addParam)), _additionalEventName(std::move(additionalEventName)) {}

void YarrowLog::Send(LogKey key, const std::vector<LogParam>& addParam,
                     const std::string& additionalEventName) {
    if (key == LogKey::Null) return;
    TrySend(std::make_unique<YarrowLog>(key, addParam, additionalEventName));
}

void YarrowLog::Send(LogKey key, const std::vector<Const::EventParam>& addParam,
                     const std::string& additionalEventName) {
    Send(key, ToLogParams(addParam), additionalEventName);
}

void YarrowLog::TrySend(std::unique_ptr<YarrowLog> logEvent) {
    SenderState& s = State();
    if (!s.serviceSeenReady) {
        if (!ServiceReady()) {
            s.waiting.push_back(std::move(logEvent));
            return;
        }
        s.serviceSeenReady = true;
        // Taken out first: an event sent from inside a send must not land in a list being read.
        auto waiting = std::move(s.waiting);
        s.waiting.clear();
        for (const auto& e : waiting) s.logger.SendLog(*e);
    }
    s.logger.SendLog(*logEvent);
}

void YarrowLog::AddDefaultParam(const LogParam& param) {
    auto& defaults = State().defaults;
    for (auto& p : defaults) {
        if (p.Name == param.Name) {
            p = param;
            return;
        }
    }
    defaults.push_back(param);
}

const std::vector<LogParam>& YarrowLog::DefaultParams() { return State().defaults; }

EventLogger& YarrowLog::Inst() { return State().logger; }

void YarrowLog::DebugAllSend() {
    for (int32_t i = 0; i < LogKeyCount; ++i) Send(static_cast<LogKey>(i));
}

size_t YarrowLog::WaitingCount() { return g_state ? g_state->waiting.size() : 0; }

void YarrowLog::ResetRun() {
    g_state.reset();
    SessionCounter::ResetRun();
    EventLogger::ResetRun();
}

std::string YarrowLog::GenerateEventName() const { return EventNameOf(_key); }

std::vector<LogParam> YarrowLog::GetParameters() const {
    SenderState& s = State();
    std::vector<LogParam> params = _addParam;
    params.insert(params.end(), s.defaults.begin(), s.defaults.end());
    params.emplace_back("StageID", User::Data::StageID);
    params.emplace_back("StageNo", User::Data::StageNo());
    params.emplace_back("StageName", Game::Inst()->StageName);
    params.emplace_back("day_count", s.playDay ? s.playDay->PlayDayCount() : 0);
    params.emplace_back("SameStagePlay", Const::Session::RetryCount + 1);
    if (const auto progress = LoadingProgressOf(_key)) params.emplace_back("Progress", *progress);
    return params;
}
