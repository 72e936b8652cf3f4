/*
 * Checks that a recording fits this build, plays its steps back frame by frame, and compares the
 * end state with a saved dump. Load has to succeed first, because Effective, Adjust and NextFrame
 * read the recording it fills. The step cursor and the count of frames left stay in the object and
 * are not rewound, so one Replay plays its recording once. Verify and FirstDifference are static
 * and need no recording: they work on JSON through the recursive Diff.
 */
#include "run/Replay.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "run/DiscardAnalytics.h"
#include "run/SessionSetup.h"
#include "run/ShopOnlySession.h"
#include "run/StateDump.h"
#include "telemetry/AnalyticsManager.h"

namespace run {

bool Replay::Load(const CommandLine& cl, std::string& error) {
    // cl.replay is dereferenced here, so call this only when --replay was given.
    if (!_rec.Load(*cl.replay, error)) return false;
    const std::string where = *cl.replay + ": ";
    // Tested before the hashes, so a recording from another version gets this message even when
    // its stage or data differ as well.
    if (_rec.Version != run::GameVersion()) {
        error = where + "recorded by version " + _rec.Version + " of the game, this is " + run::GameVersion() +
                ": it cannot be replayed here";
        return false;
    }
    std::string text, name;
    if (!ReadStage(cl, text, name, error)) return false;
    // MakeRecordingHeader hashed the text from the same ReadStage with the same HashText, so the
    // two values can be compared directly. A change to how either works makes existing recordings
    // fail here.
    if (const std::string hash = run::HashText(text); hash != _rec.StageHash) {
        error = where + "recorded on another stage (" +
                (_rec.StageName.empty() ? "" : _rec.StageName + ", ") + "hash " + _rec.StageHash + ") than " +
                name + " (hash " + hash + ")" + (cl.stageFile ? "" : "; --stage names the stage file it was made on");
        return false;
    }
    std::string data;
    if (!run::DataHash(data, error)) return false;
    if (data != _rec.DataHash) {
        error = where + "recorded with other master data, tuning or ad setup (hash " + _rec.DataHash +
                ") than this build's (hash " + data + ")";
        return false;
    }
    return true;
}

CommandLine Replay::Effective(const CommandLine& cl) const {
    CommandLine run = cl;
    run.seed = _rec.Seed;
    run.clock = _rec.Clock;
    run.screenWidth = _rec.ScreenWidth;
    run.screenHeight = _rec.ScreenHeight;
    run.autoplay = _rec.Autoplay;
    // The header's third value, "system", leaves both flags false, and ApplyServiceSwitches then
    // installs neither fixed network.
    run.online = _rec.Network == "online";
    run.offline = _rec.Network == "offline";
    run.openScreen = _rec.OpenScreen;
    run.notificationIntent = _rec.NotificationIntent;
    // The window shows the recorded screen, halved until it fits a desktop; the game itself
    // keeps the recorded size (Adjust), so the touches land where they did.
    int w = _rec.ScreenWidth, h = _rec.ScreenHeight;
    // A 1080 by 2400 screen becomes 540 by 1200, then 270 by 600, as long as each half still meets
    // the minimums. The height alone starts a halving, so a wide screen up to 1000 high keeps its
    // size.
    while (h > 1000 && w / 2 >= CommandLine::kMinWindowWidth && h / 2 >= CommandLine::kMinWindowHeight) {
        w /= 2;
        h /= 2;
    }
    // The loop does not go below the minimums, so this matters for a recorded screen that was
    // already smaller.
    run.windowWidth = std::max(w, CommandLine::kMinWindowWidth);
    run.windowHeight = std::max(h, CommandLine::kMinWindowHeight);
    return run;
}

void Replay::Adjust(run::SessionOptions& opt) const {
    opt.DataDir.clear();
    // A replay leaves the player's data directory alone: no analytics file either.
    AnalyticsManager::SetService(std::make_shared<DiscardAnalytics>());
    opt.StartSave = _rec.Save;
    opt.ScreenWidth = _rec.ScreenWidth;
    opt.ScreenHeight = _rec.ScreenHeight;
}

bool Replay::NextFrame(platform::Engine& engine, float& dt) {
    using Kind = run::RecordingStep::Kind;
    // _step has moved past the Frames step being played, hence the - 1. A step with count 3 gives
    // its first frame from the switch below and leaves _left at 2, so the next two calls end here
    // with the same dt.
    if (_left > 0) {
        --_left;
        dt = _rec.Steps[_step - 1].dt;
        return true;
    }
    // Pauses and touches are used up on the way to the next Frames step, so they take effect
    // before that frame. Those after the last Frames step are still sent before the false.
    while (_step < _rec.Steps.size()) {
        const run::RecordingStep& s = _rec.Steps[_step++];
        switch (s.kind) {
            case Kind::Pause:
            case Kind::Resume:
                engine.SendApplicationPause(s.kind == Kind::Pause);
                break;
            case Kind::Touch:
                // Recorded y counts from the opposite edge to the queued pointer's: on a screen
                // 1920 high, a recorded 100 is queued as 1820.
                platform::Input::QueuePointer(
                    s.phase, {static_cast<float>(s.x), static_cast<float>(_rec.ScreenHeight - s.y)});
                break;
            case Kind::Frames:
                _left = s.count - 1;
                dt = s.dt;
                return true;
        }
    }
    return false;
}

namespace {

std::string Short(const nlohmann::json& v) {
    std::string s = v.dump();
    return s.size() > 80 ? s.substr(0, 77) + "..." : s;
}

// Goes depth first and stops at the first difference, with path growing on the way down: objects,
// objects[3], objects[3].paid. nlohmann::json keeps object keys sorted, so "first" means by key
// name and not by the order in which the dump was filled.
std::string Diff(const nlohmann::json& a, const nlohmann::json& b, const std::string& path) {
    const std::string here = path.empty() ? "the dump" : path;
    if (a.is_object() && b.is_object()) {
        for (const auto& [key, value] : a.items()) {
            const std::string at = path.empty() ? key : path + "." + key;
            if (!b.contains(key)) return at + ": " + Short(value) + " recorded, missing in the replay";
            if (std::string d = Diff(value, b[key], at); !d.empty()) return d;
        }
        // Shared keys were compared above, so this pass looks just for keys the recording lacks.
        for (const auto& [key, value] : b.items())
            if (!a.contains(key))
                return (path.empty() ? key : path + "." + key) + ": missing in the recorded dump, " + Short(value) +
                       " replayed";
        return {};
    }
    if (a.is_array() && b.is_array()) {
        // Common entries go before the lengths: if entry 1 differs and the lengths are 3 and 4,
        // the message names [1], which says more than the counts.
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (std::string d = Diff(a[i], b[i], path + "[" + std::to_string(i) + "]"); !d.empty()) return d;
        if (a.size() != b.size())
            return here + ": " + std::to_string(a.size()) + " entries recorded, " + std::to_string(b.size()) +
                   " replayed";
        return {};
    }
    // Values of different kinds, such as an object against an array, end up here too. Numbers
    // compare by value, so 1 equals 1.0.
    if (a != b) return here + ": " + Short(a) + " recorded, " + Short(b) + " replayed";
    return {};
}

}  // namespace

std::string Replay::FirstDifference(const nlohmann::json& recorded, const nlohmann::json& replayed) {
    return Diff(recorded, replayed, "");
}

bool Replay::Verify(const nlohmann::json& dump, const std::string& path, std::string& message) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    // With exceptions turned off, malformed or empty text gives a discarded value, which the next
    // test catches along with a file that did not open.
    nlohmann::json recorded = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!f || recorded.is_discarded() || !recorded.is_object()) {
        message = "--verify " + path + ": is not a state dump (one JSON object)";
        return false;
    }
    // Compared as written: both go through the dump's text.
    const nlohmann::json replayed = nlohmann::json::parse(run::StateDump::ToText(dump), nullptr, false);
    const std::string d = FirstDifference(recorded, replayed);
    if (d.empty()) return true;
    message = "the replay differs from " + path + " at " + d;
    return false;
}

}  // namespace run
