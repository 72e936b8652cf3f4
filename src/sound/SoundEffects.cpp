#include "sound/SoundEffects.h"

#include <algorithm>
#include <map>

#include "framework/SoundManager.h"
#include "platform/AudioSynth.h"

using platform::AudioClipPtr;
using platform::AudioSynth;
using Tone = AudioSynth::Tone;
using Noise = AudioSynth::Noise;
using Wave = AudioSynth::Wave;
using Env = AudioSynth::Envelope;

namespace {

// Note frequencies used below (equal temperament, A4 = 440 Hz).
constexpr float C5 = 523.25f, E5 = 659.26f, G5 = 783.99f, C6 = 1046.5f, E6 = 1318.5f, G6 = 1568.0f,
                A6 = 1760.0f, B6 = 1975.5f, C7 = 2093.0f;

// Scatter for the crowd and the confetti: a generator of the recipes' own, so every run of every
// machine renders the same clip.
class Scatter {
  public:
    explicit Scatter(uint32_t seed) : _x(seed) {}
    float Range(float lo, float hi) {
        _x = _x * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(_x >> 8) / 16777216.0f;
    }

  private:
    uint32_t _x;
};

// Whether the recipe being made renders its samples or only its length (see Clip).
bool g_render = true;
AudioSynth Synth(float seconds) { return AudioSynth(seconds, g_render); }

// The loudness an effect should reach once its base volume is applied: the clip's peak is this
// over the base volume (the listed base volumes were set for recordings of other levels).
float PeakFor(SE se, float heard) { return std::min(1.0f, heard / AudioManager::BaseVolume(se)); }

// A bell: a tone with two fainter partials above it.
void Bell(AudioSynth& s, float start, float duration, float f, float amp, float decay) {
    s.Add(Tone{start, duration, f, 0, Wave::Sine, amp, Env{0.003f, 0, decay}});
    s.Add(Tone{start, duration * 0.7f, f * 2.0f, 0, Wave::Sine, amp * 0.3f, Env{0.003f, 0, decay * 0.5f}});
    s.Add(Tone{start, duration * 0.5f, f * 3.0f, 0, Wave::Sine, amp * 0.12f, Env{0.003f, 0, decay * 0.3f}});
}

AudioClipPtr Coin(SE se) {
    // A bright, very short tick; its pitch climbs with the streak (AudioManager's rule).
    AudioSynth s = Synth(0.09f);
    s.Add(Tone{0, 0.085f, E6, 0, Wave::Sine, 1, Env{0.002f, 0, 0.05f}});
    s.Add(Tone{0, 0.06f, B6, 0, Wave::Sine, 0.45f, Env{0.002f, 0, 0.03f}});
    s.Add(Noise{0, 0.012f, 4000, 12000, 0.6f, Env{0.002f, 0, 0.008f}, 3});
    return s.Finish("Coin", PeakFor(se, 0.3f));
}

AudioClipPtr PayCoin(SE se) {
    // Duller and lower than the banknote tick: coins leaving the hand.
    AudioSynth s = Synth(0.12f);
    s.Add(Tone{0, 0.11f, G6, 0, Wave::Sine, 1, Env{0.002f, 0, 0.06f}});
    s.Add(Tone{0, 0.08f, G6 * 2.76f, 0, Wave::Sine, 0.25f, Env{0.002f, 0, 0.035f}});
    s.Add(Tone{0, 0.11f, G5, 0, Wave::Triangle, 0.35f, Env{0.003f, 0, 0.07f}});
    return s.Finish("PayCoin", PeakFor(se, 0.26f));
}

AudioClipPtr Sale(SE se) {
    // "Ka-ching": a short rattle, then two bells a fourth apart.
    AudioSynth s = Synth(0.75f);
    s.Add(Noise{0, 0.035f, 2000, 9000, 0.9f, Env{0.002f, 0, 0.025f}, 11});
    Bell(s, 0.0f, 0.5f, E6, 0.8f, 0.35f);
    Bell(s, 0.09f, 0.65f, A6, 1.0f, 0.45f);
    return s.Finish("Sale", PeakFor(se, 0.35f));
}

AudioClipPtr Unlock(SE se) {
    // A pop (a rising glide over a puff of noise), then a sparkle up a major chord.
    AudioSynth s = Synth(0.8f);
    s.Add(Tone{0, 0.09f, 220, 660, Wave::Sine, 1, Env{0.003f, 0, 0.07f}});
    s.Add(Noise{0, 0.05f, 300, 3000, 0.8f, Env{0.002f, 0, 0.04f}, 21});
    const float notes[] = {C6, E6, G6, C7};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.08f + 0.07f * static_cast<float>(i);
        s.Add(Tone{at, 0.45f, notes[i], 0, Wave::Triangle, 0.5f, Env{0.004f, 0, 0.3f}});
        s.Add(Tone{at, 0.3f, notes[i] * 2, 0, Wave::Sine, 0.12f, Env{0.004f, 0, 0.2f}});
    }
    return s.Finish("Unlock", PeakFor(se, 0.4f));
}

AudioClipPtr ItemGet(SE se) {
    AudioSynth s = Synth(0.09f);
    s.Add(Tone{0, 0.08f, 520, 900, Wave::Sine, 1, Env{0.004f, 0, 0.06f}});
    s.Add(Tone{0, 0.06f, 1040, 1800, Wave::Sine, 0.2f, Env{0.004f, 0, 0.04f}});
    return s.Finish("ItemGet", PeakFor(se, 0.22f));
}

AudioClipPtr ItemPut(SE se) {
    AudioSynth s = Synth(0.09f);
    s.Add(Tone{0, 0.08f, 900, 560, Wave::Sine, 1, Env{0.004f, 0, 0.06f}});
    s.Add(Tone{0, 0.06f, 450, 280, Wave::Triangle, 0.3f, Env{0.004f, 0, 0.05f}});
    return s.Finish("ItemPut", PeakFor(se, 0.22f));
}

AudioClipPtr EggLaid(SE se) {
    // A soft plop: a falling glide with a breath of noise.
    AudioSynth s = Synth(0.16f);
    s.Add(Tone{0, 0.14f, 360, 150, Wave::Sine, 1, Env{0.004f, 0, 0.1f}});
    s.Add(Tone{0, 0.08f, 720, 300, Wave::Sine, 0.2f, Env{0.004f, 0, 0.05f}});
    s.Add(Noise{0, 0.02f, 200, 1500, 0.6f, Env{0.002f, 0, 0.015f}, 31});
    return s.Finish("EggLaid", PeakFor(se, 0.22f));
}

AudioClipPtr BtnPush(SE se) {
    AudioSynth s = Synth(0.06f);
    s.Add(Tone{0, 0.05f, 1200, 900, Wave::Triangle, 1, Env{0.002f, 0, 0.03f}});
    s.Add(Noise{0, 0.01f, 2000, 8000, 0.5f, Env{0.002f, 0, 0.006f}, 41});
    return s.Finish("BtnPush", PeakFor(se, 0.3f));
}

AudioClipPtr Cheers(SE se) {
    // A crowd: a swell of voiced noise, a few rising "woo"s and scattered claps.
    AudioSynth s = Synth(1.8f);
    s.Add(Noise{0, 1.8f, 350, 2800, 1, Env{0.25f, 0.6f, 0.9f}, 51});
    Scatter r(52);
    for (int i = 0; i < 8; ++i) {
        const float f = r.Range(330, 620);
        s.Add(Tone{r.Range(0.02f, 0.35f), r.Range(0.7f, 1.2f), f, f * r.Range(1.25f, 1.5f), Wave::Triangle,
                   r.Range(0.12f, 0.2f), Env{0.08f, 0.1f, 0.6f}, r.Range(5, 7), 0.4f});
    }
    for (int i = 0; i < 30; ++i)
        s.Add(Noise{r.Range(0.05f, 1.5f), r.Range(0.003f, 0.006f), 800, 5000, r.Range(0.3f, 0.6f),
                    Env{0.002f, 0, 0.02f}, static_cast<uint32_t>(100 + i)});
    return s.Finish("Cheers", PeakFor(se, 0.3f));
}

AudioClipPtr Cracker(SE se) {
    // A party popper: a pop with a thump under it, then confetti crackling away.
    AudioSynth s = Synth(0.9f);
    s.Add(Noise{0, 0.12f, 500, 9000, 1, Env{0.002f, 0, 0.08f}, 61});
    s.Add(Tone{0, 0.06f, 180, 60, Wave::Sine, 0.6f, Env{0.002f, 0, 0.05f}});
    Scatter r(62);
    for (int i = 0; i < 40; ++i) {
        const float at = r.Range(0.05f, 0.8f);
        s.Add(Noise{at, r.Range(0.004f, 0.01f), 2000, 10000, r.Range(0.15f, 0.4f) * (1.0f - at),
                    Env{0.002f, 0, 0.006f}, static_cast<uint32_t>(200 + i)});
    }
    return s.Finish("Cracker", PeakFor(se, 0.4f));
}

AudioClipPtr ShapeRoulette(SE se) {
    // A wood-block tick for each change of the needle's band.
    AudioSynth s = Synth(0.05f);
    s.Add(Tone{0, 0.04f, 1800, 1500, Wave::Sine, 1, Env{0.002f, 0, 0.02f}});
    s.Add(Noise{0, 0.008f, 1500, 6000, 0.5f, Env{0.002f, 0, 0.005f}, 71});
    return s.Finish("ShapeRoulette", PeakFor(se, 0.3f));
}

AudioClipPtr RewardGauge(SE se) {
    // The gauge filling: a soft square gliding up two octaves.
    AudioSynth s = Synth(0.7f);
    s.Add(Tone{0, 0.65f, 400, 1600, Wave::Square, 0.6f, Env{0.01f, 0.5f, 0.15f}, 12, 0.3f});
    s.Add(Tone{0, 0.65f, 800, 3200, Wave::Sine, 0.2f, Env{0.01f, 0.5f, 0.15f}});
    return s.Finish("RewardGauge", PeakFor(se, 0.3f));
}

AudioClipPtr UpgradeLv(SE se) {
    // A power-up: a quick arpeggio up the major chord, each note bending up a little.
    AudioSynth s = Synth(0.55f);
    const float notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.06f * static_cast<float>(i);
        s.Add(Tone{at, 0.3f, notes[i], notes[i] * 1.06f, Wave::Square, 0.5f, Env{0.004f, 0.03f, 0.2f}});
    }
    s.Add(Tone{0.24f, 0.3f, C7, 0, Wave::Sine, 0.3f, Env{0.004f, 0, 0.2f}});
    return s.Finish("UpgradeLv", PeakFor(se, 0.35f));
}

using Recipe = AudioClipPtr (*)(SE);

const std::map<SE, Recipe>& Recipes() {
    static const std::map<SE, Recipe> recipes = {
        {SE::BtnPush, BtnPush}, {SE::Coin, Coin},       {SE::Cheers, Cheers},          {SE::Cracker, Cracker},
        {SE::RewardGauge, RewardGauge},                 {SE::UpgradeLv, UpgradeLv},    {SE::ShapeRoulette, ShapeRoulette},
        {SE::Sale, Sale},       {SE::PayCoin, PayCoin}, {SE::Unlock, Unlock},          {SE::ItemGet, ItemGet},
        {SE::ItemPut, ItemPut}, {SE::EggLaid, EggLaid},
    };
    return recipes;
}

}  // namespace

namespace SoundEffects {

const std::vector<SE>& List() {
    static const std::vector<SE> list = [] {
        std::vector<SE> out;
        for (const auto& [se, recipe] : Recipes()) out.push_back(se);
        return out;
    }();
    return list;
}

namespace {
bool g_heard = true;

AudioClipPtr Make(SE se, bool samples) {
    auto it = Recipes().find(se);
    if (it == Recipes().end()) return nullptr;
    const bool was = g_render;
    g_render = samples;
    AudioClipPtr clip = it->second(se);
    g_render = was;
    return clip;
}
}  // namespace

AudioClipPtr Render(SE se) { return Make(se, true); }

void SetHeard(bool heard) { g_heard = heard; }
bool Heard() { return g_heard; }

AudioClipPtr Clip(SE se) {
    // Kept apart: a process may run unheard and heard (tests), and an unheard clip must never
    // reach a back end that plays it.
    static std::map<SE, AudioClipPtr> made, lengthsOnly;
    std::map<SE, AudioClipPtr>& cache = g_heard ? made : lengthsOnly;
    auto it = cache.find(se);
    if (it != cache.end()) return it->second;
    AudioClipPtr clip = Make(se, g_heard);
    cache[se] = clip;
    return clip;
}

void RegisterAll(SoundManager& sound) {
    for (SE se : List()) sound.AddAudioClip(SoundManager::ClipScope::RunLong, AudioManager::CreateSEPath(se), Clip(se));
}

}  // namespace SoundEffects
