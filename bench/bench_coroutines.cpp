// Timed sequences under load: resuming many runs per frame, and what a steady frame costs in heap
// allocations. Global operator new is replaced with a counting version for the whole binary.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "CountingAllocations.h"
#include "framework/FuncAnimatorManager.h"
#include "framework/UtilCoroutines.h"
#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {

using platform::Co;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRuns = 10000;

struct Host : platform::Component {};

Co EveryFrame(float wait) {
    for (;;) co_await platform::Wait(wait);
}

void ReportPerFrame(benchmark::State& state, uint64_t allocations, int runs) {
    double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["ns_per_run"] =
        benchmark::Counter(frames * runs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 10,000 runs on scaled waits shorter than a frame: every run resumes and waits again each frame.
void BM_ResumeScaledWaits(benchmark::State& state) {
    platform::Engine engine;
    Host* host = platform::GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < kRuns; ++i) host->StartCoroutine(EveryFrame(0.001f));
    for (int i = 0; i < 10; ++i) engine.Tick(kFrame);  // warm the wait lists
    uint64_t before = g_allocations.load();
    for (auto _ : state) engine.Tick(kFrame);
    ReportPerFrame(state, g_allocations.load() - before, kRuns);
}
BENCHMARK(BM_ResumeScaledWaits)->Unit(benchmark::kMicrosecond);

// 10,000 runs whose waits do not end: a steady frame only checks them.
void BM_SteadyFrameOfWaitingRuns(benchmark::State& state) {
    platform::Engine engine;
    Host* host = platform::GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < kRuns; ++i) host->StartCoroutine(EveryFrame(1e9f));
    for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
    uint64_t before = g_allocations.load();
    for (auto _ : state) engine.Tick(kFrame);
    ReportPerFrame(state, g_allocations.load() - before, kRuns);
}
BENCHMARK(BM_SteadyFrameOfWaitingRuns)->Unit(benchmark::kMicrosecond);

// 10,000 per-frame animations stepping at the end of each frame.
void BM_AnimationCoroutines(benchmark::State& state) {
    platform::Engine engine;
    Host* host = platform::GameObject::Create("host")->AddComponent<Host>();
    float sink = 0;
    for (int i = 0; i < kRuns; ++i)
        host->StartCoroutine(Util::AnimationCoroutine([&sink](float r) { sink += r; }, 1e9f));
    for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
    uint64_t before = g_allocations.load();
    for (auto _ : state) engine.Tick(kFrame);
    benchmark::DoNotOptimize(sink);
    ReportPerFrame(state, g_allocations.load() - before, kRuns);
}
BENCHMARK(BM_AnimationCoroutines)->Unit(benchmark::kMicrosecond);

// One queue step that ends at once: queue, start, run, forget.
void BM_QueueCallStep(benchmark::State& state) {
    platform::Engine engine;
    Host* host = platform::GameObject::Create("host")->AddComponent<Host>();
    Util::FuncAnimatorManager mgr(host);
    for (int i = 0; i < 100; ++i) mgr.Call(nullptr).Start();
    uint64_t before = g_allocations.load();
    for (auto _ : state) mgr.Call(nullptr).Start();
    state.counters["allocs_per_step"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_QueueCallStep);

}  // namespace

BENCHMARK_MAIN();
