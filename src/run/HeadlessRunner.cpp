#include "run/HeadlessRunner.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/AudioMixer.h"
#include "platform/Clock.h"
#include "platform/Time.h"
#include "platform/WavWriter.h"
#include "run/GameSession.h"
#include "run/QuitSignals.h"
#include "run/Recorder.h"
#include "run/Replay.h"
#include "run/SessionSetup.h"
#include "run/Tracer.h"
#include "screens/AdOverlayView.h"
#include "screens/UIList.h"
#include "sound/SoundEffects.h"

namespace run {

namespace {
// Without a WAV file nobody hears a headless run: its clips keep their lengths (the players
// behave the same) and nothing is synthesised.
class UnheardRun {
  public:
    explicit UnheardRun(bool heard) : _was(SoundEffects::Heard()) { SoundEffects::SetHeard(heard); }
    ~UnheardRun() { SoundEffects::SetHeard(_was); }
    UnheardRun(const UnheardRun&) = delete;
    UnheardRun& operator=(const UnheardRun&) = delete;

  private:
    bool _was;
};
}  // namespace

int HeadlessRunner::Run() {
    run::SessionOptions opt;
    std::string setupError;
    if (!MakeSessionOptions(_cl, opt, setupError) || !ApplyServiceSwitches(_cl, setupError)) {
        std::fprintf(stderr, "quorvale: %s\n", setupError.c_str());
        return 2;
    }

    // --audio-out: the run's sound goes through the software mixer, one mix per frame, into the
    // file. A file that cannot be written is refused before anything runs.
    std::unique_ptr<platform::AudioMixer> mixer;
    platform::WavWriter wav;
    if (_cl.audioOut) {
        std::string why;
        if (!wav.Open(*_cl.audioOut, platform::AudioMixer::kRate, platform::AudioMixer::kChannels, why)) {
            std::fprintf(stderr, "quorvale: --audio-out cannot write %s: %s\n", _cl.audioOut->c_str(), why.c_str());
            return 2;
        }
        mixer = std::make_unique<platform::AudioMixer>();
        platform::AudioBackend::Install(mixer.get());
    }
    const UnheardRun unheard(_cl.audioOut.has_value());
    std::vector<int16_t> mixed;
    if (_replay) _replay->Adjust(opt);
    run::Recording header;
    if (_cl.record && !MakeRecordingHeader(_cl, opt, header, setupError)) {
        std::fprintf(stderr, "quorvale: %s\n", setupError.c_str());
        return 2;
    }
    Recorder recorder;
    Tracer tracer;
    if ((_cl.record && !recorder.Open(*_cl.record, header, setupError)) ||
        (_cl.trace && !tracer.Open(*_cl.trace, _cl.traceEvery, setupError))) {
        std::fprintf(stderr, "quorvale: %s\n", setupError.c_str());
        return 1;
    }

    std::string lockMessage;
    if (!_replay && !LockDataDir(_cl, lockMessage)) {
        std::fprintf(stderr, "quorvale: %s\n", lockMessage.c_str());
        return kExitAlreadyRunning;
    }

    // A window recording had the ad overlay over the game, taking the touches on a full-screen ad.
    const bool overlay = _replay && _replay->Recorded().AdOverlay;
    const bool playerClosesAds = _replay && _replay->Recorded().PlayerClosesAds;
    GameSession session(std::move(opt));
    if (_cl.record) recorder.Attach(session);
    if (_cl.openScreen) {
        UIList key;
        if (ParseUIList(*_cl.openScreen, key)) session.OpenScreenWhenReady(key);
    }
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "quorvale: %s\n", error.c_str());
        return 1;
    }
    if (overlay) AdOverlayView::Create(playerClosesAds);

    // Without a limit a headless run plays ten seconds of game time.
    const int64_t maxFrames = _cl.frames.value_or(-1);
    const double maxSeconds = _cl.seconds.value_or(_cl.frames ? -1.0 : 10.0);
    const float dt = static_cast<float>(_cl.dt);
    int64_t frame = 0;
    PauseScript pauses(_cl);
    StoreNotice notice;
    if (_cl.record) pauses.OnSend = [&](bool paused) { recorder.Pause(paused, dt); };
    while (!QuitRequested()) {
        float step = dt;
        if (_replay) {
            if (!_replay->NextFrame(session.Engine(), step)) break;
        } else {
            pauses.Step(session.Engine(), platform::Time::timeAsDouble());
            if (maxFrames >= 0 && frame >= maxFrames) break;
            if (maxSeconds >= 0 && platform::Time::timeAsDouble() + 1e-9 >= maxSeconds) break;
        }
        if (mixer) {
            // The sound of the frame to come, from what earlier frames started: an effect played at
            // time t (the frame's clock) starts at t in the file.
            const size_t n = mixer->FramesFor(step);
            mixed.resize(n * platform::AudioMixer::kChannels);
            mixer->Mix(mixed.data(), n);
            wav.Write(mixed.data(), n);
        }
        session.Tick(step);
        notice.Step();
        ++frame;
        if (_cl.record) recorder.FrameDone(step);
        tracer.Step(session);
    }
    session.Quit();
    int status = 0;
    if (!recorder.Close(error) || !tracer.Close(error)) {
        std::fprintf(stderr, "quorvale: %s\n", error.c_str());
        status = 1;
    }
    std::string notSaved;
    const bool kept = ProgressKept(notSaved);

    nlohmann::json dump = session.Dump();
    int open = 0, total = 0;
    for (const auto& o : dump["objects"]) {
        ++total;
        if (o["state"] == "open") ++open;
    }
    if (_cl.dumpState && !WriteStateDump(dump, *_cl.dumpState)) status = 1;
    if (std::string why; wav.IsOpen() && !wav.Close(why)) {
        std::fprintf(stderr, "quorvale: the sound in %s is incomplete: %s\n", _cl.audioOut->c_str(), why.c_str());
        status = 1;
    }
    // With the dump on standard output, the summary keeps out of its way.
    std::FILE* summary = _cl.dumpState == "-" ? stderr : stdout;
    std::fprintf(
        summary,
        "quorvale: headless run of %lld frames, %.3f s of game time, seed %llu; coins %.0f, "
        "served %lld, open %d/%d, state %s\n",
        static_cast<long long>(frame), platform::Time::timeAsDouble(),
        static_cast<unsigned long long>(_cl.seed), dump["coins"].get<double>(),
        static_cast<long long>(session.Served()), open, total, dump["state"].get<std::string>().c_str());
    if (_replay && _cl.verify) {
        std::string message;
        if (Replay::Verify(dump, *_cl.verify, message)) {
            std::fprintf(stderr, "quorvale: the replay ends as %s says\n", _cl.verify->c_str());
        } else {
            std::fprintf(stderr, "quorvale: %s\n", message.c_str());
            if (status == 0) status = kExitReplayDiffers;
        }
    }
    if (!kept) {
        std::fprintf(stderr, "quorvale: progress was not saved: %s\n", notSaved.c_str());
        if (status == 0) status = kExitNotSaved;
    }
    return status;
}

}  // namespace run
