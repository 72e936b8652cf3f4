/*
 * Mixes voices block by block: the control calls only change a voice's State, and Mix later reads
 * the clips through Render, sums them in _acc and writes limited 16-bit stereo. Each voice has two
 * read positions, the head that plays and a tail that fades out a copy of it, so FadeOut has to
 * run before the head or the flags change. Nothing here takes a lock, so control calls and Mix
 * must not overlap.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The slope of tanh is 1 at the knee, so the curve bends without a corner. An input of 1.0 gives
// 0.8 + 0.17 * tanh(0.2 / 0.17), about 0.94.
float AudioMixer::Limit(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    const float room = kCeiling - kKnee;
    return std::copysign(kKnee + room * std::tanh((a - kKnee) / room), x);
}

// A 24,000 Hz clip at pitch 2 gives 2 * 24000 / 48000 = 1 clip frame per output frame.
double AudioMixer::StepOf(const State& s) {
    return static_cast<double>(s.pitch) * static_cast<double>(s.clipRate) / static_cast<double>(kRate);
}

AudioBackend::Voice AudioMixer::CreateVoice() {
    Voice v = _next++;
    _voices[v] = State{};
    return v;
}

void AudioMixer::DestroyVoice(Voice voice) { _voices.erase(voice); }

void AudioMixer::FadeOut(State& s) {
    // Only a voice that can be heard right now leaves a tail; a paused one already left its own
    // when it was paused.
    if (!s.playing || s.paused || s.env <= 0 || !s.head.samples) return;
    s.tail = s.head;
    // Volume and ramp are combined, so a voice stopped halfway through its ramp fades from that
    // level and does not jump up.
    s.tailGain = s.curVolume * s.env;
    s.tailLeft = kRampFrames;
}

void AudioMixer::Play(Voice voice, const AudioClip& clip, bool loop, float volume, float startTime) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    State& s = it->second;
    FadeOut(s);
    s.clipRate = clip.sampleRate > 0 ? clip.sampleRate : kRate;
    s.head.samples = clip.samples && !clip.samples->empty() ? clip.samples : nullptr;
    s.head.length = s.head.samples ? static_cast<double>(s.head.samples->size())
                                   : static_cast<double>(clip.length) * s.clipRate;
    s.head.loop = loop;
    s.head.step = StepOf(s);
    s.head.pos = std::max(0.0, static_cast<double>(startTime) * s.clipRate);
    // With a length of 100 frames, a start at 250 becomes 50 when looping and 100 otherwise, where
    // the first Render reports the end.
    if (s.head.length > 0 && s.head.pos >= s.head.length)
        s.head.pos = loop ? std::fmod(s.head.pos, s.head.length) : s.head.length;
    // No glide from the previous clip's volume is wanted here, as env already brings the new sound
    // up from silence.
    s.volume = s.curVolume = volume;
    s.env = 0;
    s.playing = true;
    s.paused = false;
}

void AudioMixer::Stop(Voice voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    State& s = it->second;
    FadeOut(s);
    s.playing = false;
    s.paused = false;
    s.head.pos = 0;
}

void AudioMixer::Pause(Voice voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    State& s = it->second;
    if (!s.playing || s.paused) return;
    FadeOut(s);
    s.paused = true;
    s.env = 0;
}

void AudioMixer::Resume(Voice voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || !it->second.playing || !it->second.paused) return;
    it->second.paused = false;
    it->second.env = 0;
}

void AudioMixer::SetVolume(Voice voice, float volume) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.volume = volume;
    // During play curVolume is left alone, so that the next Mix glides from it to the new target.
    if (!it->second.playing) it->second.curVolume = volume;
}

void AudioMixer::SetLoop(Voice voice, bool loop) {
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.head.loop = loop;
}

void AudioMixer::SetPitch(Voice voice, float pitch) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.pitch = pitch > 0 ? pitch : 1;
    it->second.head.step = StepOf(it->second);
}

bool AudioMixer::IsPlaying(Voice voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && it->second.playing && !it->second.paused;
}

bool AudioMixer::IsPaused(Voice voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && it->second.playing && it->second.paused;
}

float AudioMixer::Time(Voice voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end() || !it->second.playing) return 0;
    return static_cast<float>(it->second.head.pos / it->second.clipRate);
}

size_t AudioMixer::SoundingVoices() const {
    size_t n = 0;
    for (const auto& [v, s] : _voices)
        if ((s.playing && !s.paused) || s.tailLeft > 0) ++n;
    return n;
}

// Interpolates between clip frames: at pos 2.25 the value is three quarters of frame 2 and one
// quarter of frame 3. The env ramp, when given, is kept by the caller and goes on in the next
// block. A head without samples adds nothing but still advances, so silent clips end on time.
bool AudioMixer::Render(Head& h, float* acc, size_t frames, float gainFrom, float gainTo, float* env) {
    const float* data = h.samples ? h.samples->data() : nullptr;
    const size_t n = h.samples ? h.samples->size() : 0;
    const float dg = frames > 0 ? (gainTo - gainFrom) / static_cast<float>(frames) : 0;
    constexpr float kEnvStep = 1.0f / static_cast<float>(kRampFrames);
    for (size_t i = 0; i < frames; ++i) {
        if (h.length > 0 && h.pos >= h.length) {
            if (!h.loop) return false;
            // Keeping the overshoot, rather than going back to 0, holds the loop's period at
            // fractional steps.
            h.pos = std::fmod(h.pos, h.length);
        }
        if (data) {
            const size_t i0 = static_cast<size_t>(h.pos);
            const float frac = static_cast<float>(h.pos - static_cast<double>(i0));
            const float a = i0 < n ? data[i0] : 0.0f;
            size_t i1 = i0 + 1;
            // A looping clip blends its last frame into its first; otherwise the last frame blends
            // into silence.
            if (i1 >= n && h.loop) i1 = 0;
            const float b = i1 < n ? data[i1] : 0.0f;
            float g = gainFrom + dg * static_cast<float>(i);
            if (env) {
                if (*env < 1) *env = std::min(1.0f, *env + kEnvStep);
                g *= *env;
            }
            acc[i] += (a + (b - a) * frac) * g;
        }
        h.pos += h.step;
    }
    return !(h.length > 0 && h.pos >= h.length && !h.loop);
}

void AudioMixer::Mix(int16_t* out, size_t frames) {
    _acc.assign(frames, 0.0f);
    float* acc = _acc.data();
    for (auto& [v, s] : _voices) {
        if (s.tailLeft > 0) {
            // A fade may span blocks: with tailLeft at 96 and a block of 40 frames, the gain goes
            // from 96/96 to 56/96 of tailGain, and the next block continues there.
            const size_t n = std::min(frames, static_cast<size_t>(s.tailLeft));
            const float from = s.tailGain * static_cast<float>(s.tailLeft) / kRampFrames;
            const float to = s.tailGain * static_cast<float>(s.tailLeft - static_cast<int32_t>(n)) / kRampFrames;
            Render(s.tail, acc, n, from, to, nullptr);
            s.tailLeft -= static_cast<int32_t>(n);
            if (s.tailLeft <= 0) s.tail.samples.reset();
        }
        if (s.playing && !s.paused) {
            if (!Render(s.head, acc, frames, s.curVolume, s.volume, &s.env)) {
                s.playing = false;
                s.head.pos = 0;
            }
        }
        // Paused voices are included, so a volume changed during a pause needs no glide once a
        // block has passed.
        s.curVolume = s.volume;
    }
    for (size_t i = 0; i < frames; ++i) {
        const float y = Limit(acc[i] * kMasterGain);
        // Limit holds y within 0.97, so the result stays within about 31,784 and fits 16 bits.
        const auto sample = static_cast<int16_t>(std::lrint(y * 32767.0f));
        out[2 * i] = sample;
        out[2 * i + 1] = sample;
    }
}

size_t AudioMixer::FramesFor(double seconds) {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0)) return 0;
    const double exact = seconds * kRate + _carry;
    // At 1/144 s a call is worth 333.33 frames, and three calls give 333, 333 and 334. The small
    // addition keeps a sum such as 799.9999999999 from being floored to 799.
    const double whole = std::floor(exact + 1e-9);
    _carry = exact - whole;
    return static_cast<size_t>(whole);
}

}  // namespace platform
