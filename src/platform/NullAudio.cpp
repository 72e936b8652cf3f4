/*
 * Plays nothing but answers as if it did: a voice is a small state record, and its position is
 * worked out from the unscaled clock when a method needs it. Play, Resume and Rebase store a base
 * position with the time it was valid, and Position adds the time run since, scaled by pitch.
 * There is no update step, so the end of a clip is noticed only when a position is computed. A
 * voice id that is not in the map is ignored, or reads as false or 0.
 */
#include "platform/NullAudio.h"

#include <cmath>

#include "platform/Time.h"

namespace platform {
namespace {
double Now() { return Time::unscaledTimeAsDouble(); }
}  // namespace

// Restarts the clock of a voice from where it is now, so the position stays continuous across a
// change of loop or pitch.
void NullAudio::Rebase(State& s) {
    // A clip that has already ended is marked stopped here, so turning loop on afterwards does not
    // bring it back. For one still going, 3 s played at pitch 1 become the base, and one more
    // second at pitch 2 then reads 5, not 8.
    bool going = false;
    const double pos = Position(s, going);
    if (!going) s.playing = false;
    s.basePos = pos;
    s.startedAt = Now();
}

double NullAudio::Position(const State& s, bool& going) {
    going = s.playing;
    if (!s.playing) return 0;
    double pos = s.paused ? s.basePos : s.basePos + (Now() - s.startedAt) * s.pitch;
    if (s.length > 0 && pos >= s.length) {
        // A looping position wraps: 5 s into a 2 s clip reads 1. A clip of length 0 never gets
        // here, so it keeps going until it is stopped.
        if (s.loop) return std::fmod(pos, static_cast<double>(s.length));
        going = false;
        return 0;
    }
    return pos;
}

AudioBackend::Voice NullAudio::CreateVoice() {
    Voice v = _next++;
    _voices[v] = State{};
    return v;
}

void NullAudio::DestroyVoice(Voice voice) { _voices.erase(voice); }

void NullAudio::Play(Voice voice, const AudioClip& clip, bool loop, float volume, float startTime) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    State& s = it->second;
    s.length = clip.length;
    s.loop = loop;
    s.volume = volume;
    s.playing = true;
    s.paused = false;
    s.basePos = startTime;
    s.startedAt = Now();
}

void NullAudio::Stop(Voice voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.playing = false;
    it->second.paused = false;
    it->second.basePos = 0;
}

void NullAudio::Pause(Voice voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    State& s = it->second;
    bool going = false;
    double pos = Position(s, going);
    if (!going) {
        s.playing = false;
        return;
    }
    if (s.paused) return;
    s.basePos = pos;
    s.paused = true;
}

void NullAudio::Resume(Voice voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || !it->second.paused) return;
    it->second.paused = false;
    // Pause froze the position in basePos, so restarting the clock is enough and the time spent
    // paused is not counted.
    it->second.startedAt = Now();
}

void NullAudio::SetVolume(Voice voice, float volume) {
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.volume = volume;
}

void NullAudio::SetLoop(Voice voice, bool loop) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    State& s = it->second;
    Rebase(s);
    s.loop = loop;
}

void NullAudio::SetPitch(Voice voice, float pitch) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    State& s = it->second;
    Rebase(s);
    s.pitch = pitch;
}

bool NullAudio::IsPlaying(Voice voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    bool going = false;
    Position(it->second, going);
    return going && !it->second.paused;
}

bool NullAudio::IsPaused(Voice voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    bool going = false;
    Position(it->second, going);
    return going && it->second.paused;
}

float NullAudio::Time(Voice voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return 0;
    bool going = false;
    return static_cast<float>(Position(it->second, going));
}

float NullAudio::Volume(Voice voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? 0 : it->second.volume;
}

}  // namespace platform
