// The window program's drawing, the whole game booted as a launch is, with every unlockable
// open, the clerks working, the customers coming and the screens up: frames per second at
// 540 × 960 (game frame and drawing, synchronised with glFinish), draw calls, shape instances
// and canvas vertices per frame; and what a frame costs with the null renderer against no
// renderer at all. Run under a display, e.g. Xvfb with Mesa's software GL:
//   xvfb-run -s '-screen 0 1280x1024x24' build/release/bench_render
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

#include "content/StageLayout.h"
#include "flow/GameController.h"
#include "platform/Log.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Window.h"
#include "run/GameSession.h"
#include "view/ShopView.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kW = 540, kH = 960;

run::SessionOptions OpenShop() {
    run::SessionOptions opt;
    content::StageLayout s;
    std::string error;
    if (content::StageLayout::Load("Stages/Stage1", s, error))
        for (auto& o : s.Objects) o.Cost = 0;  // everything opens at once
    opt.Layout = s;
    opt.Autoplay = true;
    opt.ScreenWidth = kW;
    opt.ScreenHeight = kH;
    return opt;
}

// CPU seconds of every thread of the process: the software rasteriser's workers included, so a
// figure that a loaded machine disturbs less than the wall clock.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// One hidden window for the whole run: the benchmark calls the case several times, and a
// display server may reset between clients.
struct Gl {
    platform::Window window;
    platform::GlesRenderer renderer;
    platform::RenderTarget target;
    std::string error;
    bool ok = false;
    Gl() {
        platform::Window::Options wo;
        wo.width = kW;
        wo.height = kH;
        wo.visible = false;
        wo.vsync = false;
        ok = platform::Window::DisplayAvailable() && window.Open(wo, error) && renderer.Init(error) &&
             target.Create(kW, kH);
        if (!platform::Window::DisplayAvailable()) error = "no display: run under xvfb-run";
    }
};

void BM_WindowFrame(benchmark::State& state) {
    platform::Debug::SetCapture(true);
    static Gl gl;
    if (!gl.ok) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    platform::GlesRenderer& renderer = gl.renderer;
    gl.target.Bind();
    renderer.SetFramebufferSize(kW, kH);
    renderer.aspect = static_cast<float>(kW) / kH;
    std::string error;
    GameController::MainCameraRig = &renderer.camera();
    GameSession session(OpenShop());
    if (!session.Start(error)) {
        state.SkipWithError(error.c_str());
        GameController::MainCameraRig = nullptr;
        return;
    }
    view::ShopView view(session, renderer, false);
    // A minute of play first, so the customers are at their cap.
    for (int i = 0; i < 60 * 60; ++i) session.Tick(kFrame);
    session.Engine().SetRenderer(&renderer);
    double calls = 0, instances = 0, vertices = 0;
    int64_t frames = 0;
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
        session.Tick(kFrame);
        glFinish();
        calls += renderer.stats().drawCalls;
        instances += renderer.stats().instances;
        vertices += renderer.stats().canvasVertices;
        ++frames;
    }
    state.SetItemsProcessed(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = calls / static_cast<double>(frames);
    state.counters["instances"] = instances / static_cast<double>(frames);
    state.counters["canvas_vertices"] = vertices / static_cast<double>(frames);
    state.counters["all_threads_cpu_ms"] = (ProcessCpuSeconds() - cpu0) * 1e3 / static_cast<double>(frames);
    session.Engine().SetRenderer(nullptr);
    GameController::MainCameraRig = nullptr;
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->MinTime(5)->UseRealTime();

// Arg 0: no renderer; 1: the null renderer the headless runs use.
void BM_HeadlessFrame(benchmark::State& state) {
    platform::Debug::SetCapture(true);
    GameSession session(OpenShop());
    std::string error;
    if (!session.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::NullRenderer null;
    session.Engine().SetRenderer(state.range(0) ? &null : nullptr);
    for (int i = 0; i < 60 * 60; ++i) session.Tick(kFrame);
    for (auto _ : state) session.Tick(kFrame);
    state.SetItemsProcessed(state.iterations());
    session.Engine().SetRenderer(nullptr);
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
