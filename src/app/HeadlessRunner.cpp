#include "app/HeadlessRunner.h"

#include <cstdio>

#include "app/QuitSignals.h"
#include "app/SessionSetup.h"
#include "platform/Clock.h"
#include "platform/Time.h"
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
