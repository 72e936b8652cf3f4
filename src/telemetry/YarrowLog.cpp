#include "telemetry/YarrowLog.h"

#include <array>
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
    // Once the service is ready an event is built in place: its parameters go into a list kept
    // per key (a key carries the same kinds of parameters in the same places each time), so an
    // event reaches the heap only the first time its key is sent.
    std::array<std::vector<LogParam>, LogKeyCount> kept;
    std::array<std::string, LogKeyCount> keptNames;
    std::array<bool, LogKeyCount> keptInUse{};
};

std::unique_ptr<SenderState> g_state;

SenderState& State() {
    if (g_state) return *g_state;
    // Stored before it is filled, so a nested call to State gets this object instead of building a
    // second one.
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
    SenderState& s = State();
    const auto slot = static_cast<size_t>(key);
    if (!s.serviceSeenReady || slot >= s.kept.size() || s.keptInUse[slot]) {
        TrySend(std::make_unique<YarrowLog>(key, addParam, additionalEventName));
        return;
    }
    // What the logger does with a YarrowLog, without making one.
    std::vector<LogParam>& params = s.kept[slot];
    s.keptInUse[slot] = true;
    std::string& name = s.keptNames[slot];
    if (name.empty()) name = EventNameOf(key);
    FillParameters(key, addParam, params);
    s.logger.SendLog(name, params, true, ESameLogRepeatState::Every);
    s.keptInUse[slot] = false;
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
        // Latched, so readiness is not asked again, and set before the loop so that an event sent
        // from inside it goes straight out.
        s.serviceSeenReady = true;
        // Taken out first: an event sent from inside a send must not land in a list being read.
        auto waiting = std::move(s.waiting);
        s.waiting.clear();
        for (const auto& e : waiting) s.logger.SendLog(*e);
    }
    s.logger.SendLog(*logEvent);
}

// A known name is overwritten in its place and a new one is appended. The change lasts until
// ResetRun.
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

// LogKey::Null, if the loop reaches it, is dropped by Send.
void YarrowLog::DebugAllSend() {
    for (int32_t i = 0; i < LogKeyCount; ++i) Send(static_cast<LogKey>(i));
}

// Looks at g_state directly, because State would set up the run and count the launch just to
// answer a question.
size_t YarrowLog::WaitingCount() { return g_state ? g_state->waiting.size() : 0; }

// Events still waiting are dropped unsent. The next use sets up the state anew and counts another
// launch.
void YarrowLog::ResetRun() {
    g_state.reset();
    SessionCounter::ResetRun();
    EventLogger::ResetRun();
}

std::string YarrowLog::GenerateEventName() const { return EventNameOf(_key); }

std::vector<LogParam> YarrowLog::GetParameters() const {
    std::vector<LogParam> params;
    FillParameters(_key, _addParam, params);
    return params;
}

void YarrowLog::FillParameters(LogKey key, const std::vector<LogParam>& addParam,
                               std::vector<LogParam>& out) {
    SenderState& s = State();
    // Assigned over what the list held: a parameter's texts keep their storage.
    size_t n = 0;
    const auto put = [&out, &n](auto&& param) {
        if (n < out.size())
            out[n] = std::forward<decltype(param)>(param);
        else
            out.push_back(std::forward<decltype(param)>(param));
        ++n;
    };
    for (const LogParam& p : addParam) put(p);
    for (const LogParam& p : s.defaults) put(p);
    put(LogParam("StageID", User::Data::StageID));
    put(LogParam("StageNo", User::Data::StageNo()));
    put(LogParam("StageName", Game::Inst()->StageName));
    put(LogParam("day_count", s.playDay ? s.playDay->PlayDayCount() : 0));
    put(LogParam("SameStagePlay", Const::Session::RetryCount + 1));
    if (const auto progress = LoadingProgressOf(key)) put(LogParam("Progress", *progress));
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(n), out.end());
}
