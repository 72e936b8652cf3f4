/*
 * Turns the command line into what a run needs: a locked data directory, session options, network
 * and notification switches, and the header that ties a recording to its stage and data.
 * MakeSessionOptions runs before MakeRecordingHeader, which takes the seed, clock and screen size
 * from the finished options. ReadStage serves both of them and Replay::Load, so the stage is found
 * in the same way when it is played, recorded and checked. StoreNotice and PauseScript are stepped
 * during the run and act once their condition is met.
 */
#include "run/SessionSetup.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "flow/GameController.h"
#include "framework/SystemMessage.h"
#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "run/StateDump.h"

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Ping.h"
#include "telemetry/IPingFactory.h"
#include "telemetry/LocalPushNotification.h"

namespace run {
namespace {

// Answers at once, as a device with a working connection does.
class ReachablePing final : public platform::Ping {
  public:
    explicit ReachablePing(std::string address) : Ping(std::move(address)) {}
    bool isDone() override { return true; }
    int32_t time() const override { return 1; }
};

// --online: every probe answers; --offline: none does.
class FixedNetwork final : public IPingFactory {
  public:
    explicit FixedNetwork(bool online) : _online(online) {}
    std::unique_ptr<platform::Ping> MakePing(const std::string& address) override {
        if (_online) return std::make_unique<ReachablePing>(address);
        return std::make_unique<platform::Ping>(address, platform::PingMode::Offline);
    }

  private:
    bool _online;
};

// The player's own save unless the command line names another, so a plain launch carries on
// where the last one stopped.
std::string DataDirOf(const CommandLine& cl) {
    return cl.dataDir ? *cl.dataDir : platform::DataDir::Default();
}

}  // namespace

bool LockDataDir(const CommandLine& cl, std::string& message) {
    const std::string dir = DataDirOf(cl);
    std::string detail;
    switch (platform::DataDir::Lock(dir, &detail)) {
        case platform::DataDir::LockResult::Locked:
            return true;
        case platform::DataDir::LockResult::HeldElsewhere:
            message =
                "The game is already running on this save (" + dir + ", " + detail + "). Close it first.";
            return false;
        case platform::DataDir::LockResult::Unavailable:
            platform::Debug::LogWarning("The data directory cannot be locked: " + detail);
            return true;
    }
    // Each case above returns, so this is reached just for a result the switch does not name, and
    // the run goes on then too.
    return true;
}

bool ProgressKept(std::string& why) {
    if (platform::Prefs::IsKeepingProgress()) return true;
    why = platform::Prefs::LastProblem();
    // Keeps the promise that false comes with a reason to show.
    if (why.empty()) why = "the save data could not be written";
    return false;
}

StoreNotice::StoreNotice() {
    // A problem reported before this object existed had no handler here to hear it, so the stored
    // one is looked up once.
    _pending = !platform::Prefs::LastProblem().empty();
    // The handler captures this, so the destructor has to remove it, and a copy would carry a
    // token it does not own. It just sets the flag: Step fetches the text later, so several
    // problems reported before then give one message with the latest.
    _token = platform::Prefs::OnProblem.Add([this](std::string) { _pending = true; });
}

StoreNotice::~StoreNotice() { platform::Prefs::OnProblem.Remove(_token); }

void StoreNotice::Step() {
    if (!_pending) return;
    GameController* gc = GameController::Inst();
    // Returning with _pending still set makes the next Step try again, so the notice waits for the
    // screen instead of getting lost.
    if (!SystemMessage::Inst() || !gc || gc->Current() == GameState::Start) return;
    const std::string& problem = platform::Prefs::LastProblem();
    if (!problem.empty()) SystemMessage::Start(problem, 5.0f, 1.0f, 0.5f);
    _pending = false;
}

bool MakeSessionOptions(const CommandLine& cl, run::SessionOptions& opt, std::string& error) {
    opt.Seed = cl.seed;
    opt.ScreenWidth = cl.screenWidth;
    opt.ScreenHeight = cl.screenHeight;
    opt.Autoplay = cl.autoplay;
    opt.DataDir = DataDirOf(cl);
    // A given clock wins over the wall clock, also while recording. With neither --clock nor a
    // recording, ClockStart is left unset.
    if (cl.clock) {
        platform::DateTime start;
        if (ParseLocalIsoTime(*cl.clock, start)) opt.ClockStart = start.ToSeconds();
    } else if (cl.record) {
        // A replay must see the clock the recording saw: it starts at the wall clock and moves
        // with the frames.
        opt.ClockStart = platform::Clock::Now().ToSeconds();
    }
    // Parsing the layout here reports a bad stage file before a session exists.
    // ShopOnlySession::Start then takes opt.Layout in place of StagePath.
    if (cl.stageFile) {
        std::string text, name;
        if (!ReadStage(cl, text, name, error)) return false;
        content::StageLayout layout;
        if (!content::StageLayout::FromJson(text, name, layout, error)) return false;
        opt.Layout = std::move(layout);
    }
    if (cl.inputFile) {
        platform::TouchScript script;
        if (!script.Load(*cl.inputFile, error, cl.screenWidth, cl.screenHeight)) return false;
        opt.Script = std::move(script);
    }
    return true;
}

bool ReadStage(const CommandLine& cl, std::string& text, std::string& name, std::string& error) {
    if (!cl.stageFile) {
        // The default comes from a fresh SessionOptions, so the text hashed for a recording is
        // that of the stage a session plays without --stage. The name has no extension, which is
        // why the error adds .json.
        name = run::SessionOptions{}.StagePath;
        if (platform::Resources::TryLoadJson(name, text)) return true;
        error = name + ".json cannot be read";
        return false;
    }
    name = *cl.stageFile;
    struct stat st {};
    // Checked before reading, so an oversized file is not loaded at all. stat follows links: a
    // link to a regular file passes, while a directory, pipe or device is refused. The limit is 16
    // * 1,048,576 = 16,777,216 bytes, and a file of exactly that size is accepted.
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (int64_t{16} << 20) ||
        !platform::Resources::ReadFile(name, text)) {
        error = "--stage " + name + ": cannot be read as a stage layout file";
        return false;
    }
    return true;
}

bool MakeRecordingHeader(const CommandLine& cl, const run::SessionOptions& opt, run::Recording& out,
                         std::string& error) {
    std::string stage;
    // Fields are written straight into out, so after a false it may be partly filled and should be
    // dropped.
    if (!ReadStage(cl, stage, out.StageName, error) || !run::DataHash(out.DataHash, error)) return false;
    out.Version = run::GameVersion();
    out.StageHash = run::HashText(stage);
    out.Seed = opt.Seed;
    // MakeSessionOptions sets ClockStart for a recording without --clock; the 0 covers options
    // that arrive without a start time.
    const platform::DateTime start = platform::DateTime::FromSeconds(opt.ClockStart.value_or(0));
    char clock[32];
    // Five past nine on 7 March 2024 is written as 2024-03-07T09:05:00, 19 characters.
    // Replay::Effective hands this text back as the clock, and MakeSessionOptions parses it again,
    // so the format has to stay one that ParseLocalIsoTime accepts.
    std::snprintf(clock, sizeof clock, "%04d-%02d-%02dT%02d:%02d:%02d", start.Year, start.Month, start.Day,
                  start.Hour, start.Minute, start.Second);
    out.Clock = clock;
    out.ScreenWidth = opt.ScreenWidth;
    out.ScreenHeight = opt.ScreenHeight;
    out.Network = cl.online ? "online" : cl.offline ? "offline" : "system";
    out.Autoplay = cl.autoplay;
    out.OpenScreen = cl.openScreen;
    out.NotificationIntent = cl.notificationIntent;
    return true;
}

bool ApplyServiceSwitches(const CommandLine& cl, std::string& error) {
    // Static because Install is given their addresses, which have to stay valid after this
    // function returns.
    static FixedNetwork online(true), offline(false);
    if (cl.online) platform::Service<IPingFactory>::Install(&online);
    if (cl.offline) platform::Service<IPingFactory>::Install(&offline);
    if (cl.notificationIntent &&
        !LocalPushNotification::SetLaunchIntentFromJson(*cl.notificationIntent, error)) {
        error = "--notification-intent: " + error;
        return false;
    }
    return true;
}

bool WriteStateDump(const nlohmann::json& dump, const std::string& target) {
    // ToText writes without indentation and JSON escapes line breaks inside strings, so this
    // newline ends the one line.
    const std::string text = run::StateDump::ToText(dump) + "\n";
    if (target == "-") {
        std::fputs(text.c_str(), stdout);
        return true;
    }
    std::ofstream f(target, std::ios::binary | std::ios::trunc);
    f << text;
    if (f.good()) return true;
    std::fprintf(stderr, "quorvale: cannot write the state dump to %s\n", target.c_str());
    return false;
}

void PauseScript::Step(platform::Engine& engine, double gameTime) {
    // The game clock may stand still while paused, so resuming also listens to the time reached.
    if (_pauseAt && !_paused && gameTime + 1e-9 >= *_pauseAt) {
        _pauseAt.reset();
        _paused = true;
        if (OnSend) OnSend(true);
        engine.SendApplicationPause(true);
    }
    // Needs a pause sent by this script first. When one step passes both times, the pause and the
    // resume go out in that order within the same call.
    if (_resumeAt && _paused && gameTime + 1e-9 >= *_resumeAt) {
        _resumeAt.reset();
        _paused = false;
        if (OnSend) OnSend(false);
        engine.SendApplicationPause(false);
    }
}

}  // namespace run
