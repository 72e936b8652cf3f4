#include "app/HeadlessRunner.h"

#include <cstdio>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Time.h"

namespace app {

int HeadlessRunner::Run() {
    platform::Random::InitState(_cl.seed);
    platform::Engine engine;
    platform::NullRenderer renderer;
    engine.SetRenderer(&renderer);

    // Without a limit a headless run plays ten seconds of game time.
    const int64_t maxFrames = _cl.frames.value_or(-1);
    const double maxSeconds = _cl.seconds.value_or(_cl.frames ? -1.0 : 10.0);
    const float dt = static_cast<float>(_cl.dt);
    int64_t frame = 0;
    while (true) {
        if (maxFrames >= 0 && frame >= maxFrames) break;
        if (maxSeconds >= 0 && platform::Time::timeAsDouble() + 1e-9 >= maxSeconds) break;
        engine.Tick(dt);
        ++frame;
    }
    engine.SendApplicationQuit();
    std::printf("quorvale: headless run of %lld frames, %.3f s of game time, seed %llu\n",
                static_cast<long long>(frame), platform::Time::timeAsDouble(),
                static_cast<unsigned long long>(_cl.seed));
    return 0;
}

}  // namespace app
