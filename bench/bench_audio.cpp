// Sound: the software mixer's cost for one game frame (800 sample frames at 48 kHz) with as many
// effects sounding as a busy shop has, and more; and the start-up cost of synthesising every clip.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/AudioMixer.h"
#include "sound/SoundEffects.h"

namespace {

void BM_MixFrame(benchmark::State& state) {
    platform::AudioMixer mixer;
    const auto voices = static_cast<int>(state.range(0));
    std::vector<platform::AudioBackend::Voice> ids;
    const std::vector<SE>& effects = SoundEffects::List();
    for (int i = 0; i < voices; ++i) ids.push_back(mixer.CreateVoice());
    std::vector<int16_t> out(800 * 2);
    size_t frame = 0;
    for (auto _ : state) {
        // Every voice busy all the time: a voice whose clip has ended starts the next effect.
        for (int i = 0; i < voices; ++i) {
            if (!mixer.IsPlaying(ids[static_cast<size_t>(i)])) {
                const SE se = effects[(frame + static_cast<size_t>(i)) % effects.size()];
                mixer.SetPitch(ids[static_cast<size_t>(i)], 1.0f + 0.1f * static_cast<float>(i % 5));
                mixer.Play(ids[static_cast<size_t>(i)], *SoundEffects::Clip(se), false, 0.8f, 0);
            }
        }
        mixer.Mix(out.data(), 800);
        benchmark::DoNotOptimize(out.data());
        ++frame;
    }
    state.counters["sounding"] = static_cast<double>(mixer.SoundingVoices());
}
BENCHMARK(BM_MixFrame)->Arg(0)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseEveryClip(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (SE se : SoundEffects::List()) {
            platform::AudioClipPtr clip = SoundEffects::Render(se);
            samples += clip->samples->size();
            benchmark::DoNotOptimize(clip);
        }
    }
    state.counters["clips"] = static_cast<double>(SoundEffects::List().size());
    state.counters["seconds of sound"] = static_cast<double>(samples) / platform::AudioMixer::kRate;
}
BENCHMARK(BM_SynthesiseEveryClip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
