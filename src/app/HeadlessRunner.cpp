#include "app/HeadlessRunner.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app/QuitSignals.h"
#include "app/SessionSetup.h"
#include "platform/AudioMixer.h"
#include "platform/Clock.h"
#include "platform/Time.h"
#include "platform/WavWriter.h"
#include "screens/UIList.h"
#include "session/GameSession.h"

namespace app {

int HeadlessRunner::Run() {
    content::ShopSessionOptions opt;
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
    std::vector<int16_t> mixed;

    std::string lockMessage;
    if (!LockDataDir(_cl, lockMessage)) {
        std::fprintf(stderr, "quorvale: %s\n", lockMessage.c_str());
        return kExitAlreadyRunning;
    }

    GameSession session(std::move(opt));
    if (_cl.openScreen) {
        UIList key;
        if (ParseUIList(*_cl.openScreen, key)) session.OpenScreenWhenReady(key);
    }
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "quorvale: %s\n", error.c_str());
        return 1;
    }

    // Without a limit a headless run plays ten seconds of game time.
    const int64_t maxFrames = _cl.frames.value_or(-1);
    const double maxSeconds = _cl.seconds.value_or(_cl.frames ? -1.0 : 10.0);
    const float dt = static_cast<float>(_cl.dt);
    int64_t frame = 0;
    PauseScript pauses(_cl);
    StoreNotice notice;
    while (!QuitRequested()) {
        pauses.Step(session.Engine(), platform::Time::timeAsDouble());
        if (maxFrames >= 0 && frame >= maxFrames) break;
        if (maxSeconds >= 0 && platform::Time::timeAsDouble() + 1e-9 >= maxSeconds) break;
        if (mixer) {
            // The sound of the frame to come, from what earlier frames started: an effect played at
            // time t (the frame's clock) starts at t in the file.
            const size_t n = mixer->FramesFor(dt);
            mixed.resize(n * platform::AudioMixer::kChannels);
            mixer->Mix(mixed.data(), n);
            wav.Write(mixed.data(), n);
        }
        session.Tick(dt);
        notice.Step();
        ++frame;
    }
    session.Quit();
    std::string notSaved;
    const bool kept = ProgressKept(notSaved);

    nlohmann::json dump = session.Dump();
    int open = 0, total = 0;
    for (const auto& o : dump["objects"]) {
        ++total;
        if (o["state"] == "open") ++open;
    }
    int status = 0;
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
    if (!kept) {
        std::fprintf(stderr, "quorvale: progress was not saved: %s\n", notSaved.c_str());
        if (status == 0) status = kExitNotSaved;
    }
    return status;
}

}  // namespace app
