// The cost of writing to the SQLite store: one StaticSave of User::Data (every field staged, one
// flush), and the shop's per-frame write of the facility document with the coin texts. Reports
// the median, the 99th and 99.9th percentiles and the longest flush (where the log is folded).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "persistence/JsonSaveData.h"
#include "persistence/UserData.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SqlitePrefsBackend.h"
#include "shop/FacilityStore.h"

namespace {

struct TempStore {
    TempStore() {
        char templ[] = "/tmp/quorvale-bench-XXXXXX";
        dir = mkdtemp(templ);
        platform::Prefs::Install(std::make_unique<platform::SqlitePrefsBackend>(dir + "/prefs.sqlite3"));
        User::Data::Reset();
        User::Data::StaticLoad();
        User::Data::Initialize();
        User::Data::EndTutorial(1);
    }
    ~TempStore() {
        platform::Prefs::Install(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

void Report(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["p999_us"] = us[std::min(us.size() - 1, us.size() * 999 / 1000)];
    state.counters["max_us"] = us.back();
}

template <typename Change>
void SaveLoop(benchmark::State& state, Change change) {
    TempStore store;
    std::vector<double> us;
    int i = 0;
    for (auto _ : state) {
        change(++i);
        const auto t0 = std::chrono::steady_clock::now();
        User::Data::StaticSave();
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Report(state, us);
}

// Every field has a new value, so every row is rewritten.
void BM_StaticSave_UserData_AllFieldsChanged(benchmark::State& state) {
    SaveLoop(state, [](int i) {
        using D = User::Data;
        const float f = static_cast<float>(i);
        D::Coin = f;
        D::GachaCoin = f;
        D::StageID = i;
        D::StageDispOffset = i;
        D::BonusProgress = i;
        D::HighScore = f;
        D::IsSoundActive = i % 2;
        D::IsVibrationActive = i % 2;
        D::CoinStr = std::to_string(i) + "000000";
        D::Lv = {f, f, f, 1, 1};
        D::StartLv = {f, 1, 1, 1, 1};
        D::SaveStageID = i;
        D::LastBootTime = "2024/05/01 12:00:" + std::to_string(10 + i % 50);
        D::SkinID = i;
        D::Score = std::to_string(i) + "99";
        D::NextUnlockSkinID = i;
        D::CanUnlockSkinIDList = {0, i};
        D::RewardGaugeProgress = f;
        D::IsGetWelcomeBonus = i % 2;
        D::EndTutorialIDList[1] = i % 2;
        D::ReleaseIDList = {1, 2, i};
        D::FeverPoint = f;
        D::GamePlayMode = i;
        D::SaveDataJson = std::to_string(i);
    });
}
BENCHMARK(BM_StaticSave_UserData_AllFieldsChanged)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The usual case: coins moved since the last write.
void BM_StaticSave_UserData_CoinsChanged(benchmark::State& state) {
    SaveLoop(state, [](int i) { User::Data::CoinStr = std::to_string(i); });
}
BENCHMARK(BM_StaticSave_UserData_CoinsChanged)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The shop's own write, once per frame with a change: the facility document and the coin texts
// in one flush, as a sale or a collected cash stack makes it (document of the shipped stage's
// size, one record and the coins changed each time).
void BM_Flush_CoinsAndFacilityDocument(benchmark::State& state) {
    TempStore store;
    JsonSaveData::Data = JsonSaveData{};
    Const::ResetReleaseData();
    Const::LoadReleaseData();
    for (int id = 0; id < 12; ++id) Const::UpdateReleaseData(FacilityID::EggGreanStand, id, 20, 3);
    Const::CheckSaveReleaseData();
    std::vector<double> us;
    int i = 0;
    for (auto _ : state) {
        ++i;
        Const::UpdateReleaseData(FacilityID::CashRegister, 0, 0, i % 200);
        User::Data::CoinStr = std::to_string(1000 + i);
        const auto t0 = std::chrono::steady_clock::now();
        Const::CheckSaveReleaseData();
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Report(state, us);
    Const::ResetReleaseData();
}
BENCHMARK(BM_Flush_CoinsAndFacilityDocument)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    platform::Debug::SetEchoLevel(platform::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
