// The whole shop, headless: game seconds per wall second with every unlockable open, the clerks
// working and the customers at their cap; how the frame cost grows on a layout with ten and
// thirty times the stands, clerks and customers; the whole game around the same shop; heap
// allocations per frame; and the peak memory of an hour of play.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include "CountingAllocations.h"
#include "content/StageLayout.h"
#include "platform/Log.h"
#include "run/GameSession.h"
#include "run/ShopOnlySession.h"
#include "shop/Clerk.h"
#include "shop/StageBase.h"

namespace {

// Allocations per frame over the timed frames, and the share of frames that allocated at all (a
// customer arriving or an item made is a new object; a steady frame should allocate nothing).
struct AllocCount {
    uint64_t total = 0, framesWith = 0, frames = 0;
    template <typename F>
    void Frame(F&& tick) {
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        tick();
        const uint64_t n = g_allocations.load(std::memory_order_relaxed) - before;
        total += n;
        framesWith += n != 0;
        ++frames;
    }
    void Report(benchmark::State& state) const {
        if (!frames) return;
        state.counters["allocs_per_frame"] = static_cast<double>(total) / static_cast<double>(frames);
        state.counters["frames_allocating_pct"] = 100.0 * static_cast<double>(framesWith) / static_cast<double>(frames);
    }
};

constexpr float kFrame = 1.0f / 60.0f;

// Blocks across the stress layouts: the shipped shop sits in the middle of the front row, at the
// door, and the copies fill the row out to both sides, then the rows behind it.
constexpr int kBlockColumns = 5;

content::StageLayout OpenLayout(int factor) {
    content::StageLayout s;
    std::string error;
    if (!content::StageLayout::Load("Stages/Stage1", s, error)) return s;
    for (auto& o : s.Objects) o.Cost = 0;  // everything opens at once
    if (factor <= 1) return s;
    // factor - 1 copies of the shipped shop's floor (generators, converters, stands, clerks) in
    // blocks of its own size with no walls between them, so every clerk, customer and task keeps
    // the routes it has at home. The game has one register and sends customers to the first stand
    // of each egg, so the copies bring no register and their stands are stocked but not bought
    // from; their clerks carry between any two blocks, as the task list pairs every point.
    const platform::Vector2 block = s.ShopSize;
    const int rows = (factor + kBlockColumns - 1) / kBlockColumns;
    s.ShopSize = {block.x * kBlockColumns, block.y * static_cast<float>(rows)};
    // The shipped block keeps its place against the front wall and the door.
    const float front = -(s.ShopSize.y - block.y) / 2;
    for (auto& o : s.Objects) o.Pos.z += front;
    s.PlayerStart.z += front, s.Entrance.z += front, s.BonusPos.z += front;
    s.NavCellSize = 0.5f;
    std::vector<content::ObjectLayout> extra;
    int id = 100;
    for (int b = 1; b < factor; ++b) {
        const int column = b % kBlockColumns, row = b / kBlockColumns;
        const int side = column % 2 ? (column + 1) / 2 : -(column / 2);  // 0, +1, -1, +2, -2
        const platform::Vector3 offset{block.x * static_cast<float>(side), 0,
                                       block.y * static_cast<float>(row)};
        for (const auto& o : s.Objects) {
            if (o.Kind == content::ObjectKind::CashRegister) continue;
            content::ObjectLayout c = o;
            c.Name.append("_").append(std::to_string(b));
            c.ID = id++;
            c.Pos = o.Pos + offset;
            // One register, one operator spot: a copy of the register's clerk works as a general
            // clerk instead (the register when nobody holds it, else carrying).
            if (c.Kind == content::ObjectKind::Clerk &&
                c.Task == static_cast<int>(Clerk::TaskType::ActivateCashRegister))
                c.Task = static_cast<int>(Clerk::TaskType::None);
            extra.push_back(std::move(c));
        }
    }
    s.Objects.insert(s.Objects.end(), extra.begin(), extra.end());
    return s;
}

std::unique_ptr<run::ShopOnlySession> Warm(int factor, double warmSeconds) {
    platform::Debug::SetEchoLevel(platform::LogLevel::Error);
    run::SessionOptions opt;
    opt.Layout = OpenLayout(factor);
    opt.Autoplay = true;
    opt.ClockStart = 1'800'000'000;
    auto s = std::make_unique<run::ShopOnlySession>(std::move(opt));
    std::string error;
    if (!s->Start(error)) return nullptr;
    for (int i = 0; i < static_cast<int>(warmSeconds * 60); ++i) s->Tick(kFrame);
    return s;
}

void BM_ShopFrame(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    // Long enough for the customers to reach their cap: one arrives every 5 s, 3 per stand.
    const double warm = factor <= 1 ? 180 : 15.0 * 2 * factor + 120;
    auto s = Warm(factor, warm);
    if (!s) {
        state.SkipWithError("the layout did not start");
        return;
    }
    AllocCount allocs;
    for (auto _ : state) allocs.Frame([&] { s->Tick(kFrame); });
    allocs.Report(state);
    // The shop trades: customers paid at the register since it opened, and how fast.
    const double played = warm + static_cast<double>(state.iterations()) * kFrame;
    state.counters["sales"] = static_cast<double>(s->Served());
    state.counters["sales_per_min"] = static_cast<double>(s->Served()) * 60.0 / played;
    state.counters["customers"] = StageBase::Inst->CustomerCount();
    state.counters["stands"] = StageBase::Inst->DisplayStandCount();
    state.counters["objects"] = static_cast<double>(s->Engine().ObjectCount());
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShopFrame)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);
// The same frames at every scale: a time-bound run plays as many frames as fit in its time, so
// ×10 and ×30 end at different points of the shop's life (the crowd at the door, the clerks'
// loads). Played for a fixed number of frames after the same warm-up rule, each scale and each
// build meets the same states, and the growth from scale to scale compares like with like.
BENCHMARK(BM_ShopFrame)
    ->Name("BM_ShopFrameSameFrames")
    ->Arg(1)
    ->Arg(10)
    ->Arg(30)
    ->Iterations(30000)
    ->Unit(benchmark::kMicrosecond);

// The whole game as `quorvale --headless` runs it: the boot, the common services, the screens,
// analytics and ads around the same all-open shop, after a minute of play.
void BM_GameFrame(benchmark::State& state) {
    platform::Debug::SetEchoLevel(platform::LogLevel::Error);
    run::SessionOptions opt;
    opt.Layout = OpenLayout(1);
    opt.Autoplay = true;
    opt.ClockStart = 1'800'000'000;
    GameSession session(std::move(opt));
    std::string error;
    if (!session.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 60 * 60; ++i) session.Tick(kFrame);
    AllocCount allocs;
    for (auto _ : state) allocs.Frame([&] { session.Tick(kFrame); });
    allocs.Report(state);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

long PeakKb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

// One hour of game time on the shipped stage, bot playing from a fresh shop.
void BM_ShopHourMemory(benchmark::State& state) {
    for (auto _ : state) {
        platform::Debug::SetEchoLevel(platform::LogLevel::Error);
        run::SessionOptions opt;
        opt.Autoplay = true;
        opt.ClockStart = 1'800'000'000;
        run::ShopOnlySession s(std::move(opt));
        std::string error;
        if (!s.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        long at10 = 0;
        for (int minute = 1; minute <= 60; ++minute) {
            for (int i = 0; i < 3600; ++i) s.Tick(kFrame);
            if (minute == 10) at10 = PeakKb();
        }
        state.counters["peak_kb_min10"] = static_cast<double>(at10);
        state.counters["peak_kb_min60"] = static_cast<double>(PeakKb());
        state.counters["served"] = static_cast<double>(s.Served());
    }
}
BENCHMARK(BM_ShopHourMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
BENCHMARK_MAIN();
