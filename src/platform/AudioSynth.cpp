/*
 * Computes sound effects sample by sample in one buffer. Each Add finds its stretch of that
 * buffer, makes a wave or filtered noise there, shapes it with Level and sums it onto what earlier
 * layers left. Finish copies the buffer into a clip and scales the copy, so a layer must be added
 * before Finish to be heard in that clip.
 */
#include "platform/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kEndFade = 0.003f;

// The span of samples a layer covers in a buffer of `size`.
void Span(float start, float duration, size_t size, size_t& from, size_t& to) {
    // A negative start counts as 0, and the duration still runs in full from there. Start 0.5 and
    // duration 0.25 give 24000 to 36000; a buffer of 30000 samples cuts that to 24000 to 30000.
    const double a = std::max(0.0, static_cast<double>(start) * AudioSynth::kRate);
    const double b = a + std::max(0.0, static_cast<double>(duration) * AudioSynth::kRate);
    from = std::min(size, static_cast<size_t>(a));
    to = std::min(size, static_cast<size_t>(b));
}

float Shape(AudioSynth::Wave wave, float phase) {
    switch (wave) {
        case AudioSynth::Wave::Sine:
            return std::sin(phase);
        case AudioSynth::Wave::Triangle: {
            // In step with the sine: 0 at phase 0, 1 at a quarter turn.
            const float x = phase / (2 * kPi) + 0.25f;
            return 1.0f - 4.0f * std::fabs(x - std::floor(x) - 0.5f);
        }
        case AudioSynth::Wave::Square:
            // The first odd harmonics only: the body of a square without its buzz.
            return (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 + std::sin(7 * phase) / 7) *
                   0.9f;
    }
    return 0;
}

// The share of the gap to its input that a one-pole low-pass closes per sample: a cutoff of 1000
// Hz gives about 0.12.
float OnePole(float cutoff) { return 1.0f - std::exp(-2.0f * kPi * cutoff / AudioSynth::kRate); }

}  // namespace

AudioSynth::AudioSynth(float seconds, bool render)
    : _frames(static_cast<size_t>(std::max(0.0f, seconds) * kRate)), _render(render) {
    if (_render) _buf.assign(_frames, 0.0f);
}

float AudioSynth::Level(const Envelope& env, float t, float duration) {
    if (t < 0 || t >= duration) return 0;
    // The lower bound also keeps the division by attack below away from zero.
    const float attack = std::max(kMinAttack, env.attack);
    float level;
    if (t < attack) {
        level = 0.5f - 0.5f * std::cos(kPi * t / attack);
    } else if (t < attack + env.hold || env.decay <= 0) {
        level = 1;
    } else {
        // -6.9078 is the natural log of 0.001, so the level is 0.001 one decay after the hold, and
        // about 0.032 halfway there.
        level = std::exp(-6.9078f * (t - attack - env.hold) / env.decay);
    }
    const float left = duration - t;
    if (left < kEndFade) level *= left / kEndFade;
    return level;
}

AudioSynth& AudioSynth::Add(const Tone& tone) {
    if (!_render) return *this;
    size_t from = 0, to = 0;
    Span(tone.start, tone.duration, _buf.size(), from, to);
    const float f0 = std::max(1.0f, tone.freq);
    const float f1 = tone.freqEnd > 0 ? tone.freqEnd : f0;
    // The glide is exponential: the same factor every sample.
    const double glide = std::pow(static_cast<double>(f1 / f0), 1.0 / (static_cast<double>(tone.duration) * kRate));
    // base carries the glide alone; vibrato goes into the copy f, so its swings never build up in
    // the glide. From 480 to 960 Hz, base is about 679 halfway.
    double base = f0;
    double phase = 0;
    for (size_t i = from; i < to; ++i, base *= glide) {
        const float t = static_cast<float>(i - from) / kRate;
        float f = static_cast<float>(base);
        if (tone.vibratoHz > 0)
            f *= std::exp2(tone.vibratoSemitones / 12.0f * std::sin(2 * kPi * tone.vibratoHz * t));
        _buf[i] += tone.amp * Level(tone.env, t, tone.duration) * Shape(tone.wave, static_cast<float>(phase));
        // Adding up the phase, rather than deriving it from f and t, keeps the wave unbroken while
        // the pitch moves.
        phase += 2.0 * kPi * f / kRate;
        // Whole turns can be dropped without a jump because each shape repeats every turn.
        if (phase > 2.0 * kPi * 64) phase -= 2.0 * kPi * 64;  // keeps the float argument precise
    }
    return *this;
}

AudioSynth& AudioSynth::Add(const Noise& noise) {
    if (!_render) return *this;
    size_t from = 0, to = 0;
    Span(noise.start, noise.duration, _buf.size(), from, to);
    // xorshift never leaves 0, so a seed of 0 is replaced and sounds the same as seed 1.
    uint32_t x = noise.seed ? noise.seed : 1;
    const float hp = noise.lowCut > 0 ? OnePole(noise.lowCut) : 0;
    const float lp = noise.highCut > 0 ? OnePole(noise.highCut) : 0;
    float hpState = 0, lp1 = 0, lp2 = 0;
    for (size_t i = from; i < to; ++i) {
        // xorshift32: a generator of the clip's own.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        float v = static_cast<float>(x) / 2147483648.0f - 1.0f;
        if (hp > 0) {
            hpState += hp * (v - hpState);
            v -= hpState;
        }
        if (lp > 0) {
            lp1 += lp * (v - lp1);
            lp2 += lp * (lp1 - lp2);
            v = lp2;
        }
        const float t = static_cast<float>(i - from) / kRate;
        _buf[i] += noise.amp * Level(noise.env, t, noise.duration) * v;
    }
    return *this;
}

AudioClipPtr AudioSynth::Finish(const std::string& name, float peak) const {
    if (!_render) {
        auto clip = std::make_shared<AudioClip>(name, static_cast<float>(_frames) / kRate);
        clip->sampleRate = kRate;
        return clip;
    }
    auto samples = std::make_shared<std::vector<float>>(_buf);
    float max = 0;
    for (float v : *samples) max = std::max(max, std::fabs(v));
    // A silent sum gets scale 0 instead of a division by zero. A largest sample of 2.5 with peak
    // 0.5 gives 0.2.
    const float scale = max > 0 ? std::clamp(peak, 0.0f, 1.0f) / max : 0.0f;
    for (float& v : *samples) v *= scale;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->length = static_cast<float>(samples->size()) / kRate;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace platform
