// The window program's drawing with every unlockable open, the clerks working and the
// customers coming: frames per second at 540 × 960 (game frame and drawing, synchronised with
// glFinish), draw calls and shape instances per frame; and what a frame costs with the null
// renderer against no renderer at all. Run under a display, e.g. Xvfb with Mesa's software GL:
//   xvfb-run -s '-screen 0 1280x1024x24' build/release/bench_render
#include <benchmark/benchmark.h>

#include <string>

#include "content/ShopSession.h"
#include "content/ShopView.h"
#include "content/StageLayout.h"
#include "platform/Log.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Window.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kW = 540, kH = 960;

content::ShopSessionOptions OpenShop() {
    content::ShopSessionOptions opt;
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
    content::ShopSession session(OpenShop());
    if (!session.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    content::ShopView view(session, renderer);
    // A minute of play first, so the customers are at their cap.
    for (int i = 0; i < 60 * 60; ++i) session.Tick(kFrame);
    session.Engine().SetRenderer(&renderer);
    double calls = 0, instances = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        session.Tick(kFrame);
        glFinish();
        calls += renderer.stats().drawCalls;
        instances += renderer.stats().instances;
        ++frames;
    }
    state.SetItemsProcessed(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = calls / static_cast<double>(frames);
    state.counters["instances"] = instances / static_cast<double>(frames);
    session.Engine().SetRenderer(nullptr);
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->MinTime(5)->UseRealTime();

// Arg 0: no renderer; 1: the null renderer the headless runs use.
void BM_HeadlessFrame(benchmark::State& state) {
    platform::Debug::SetCapture(true);
    content::ShopSession session(OpenShop());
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
