/*
 * Turns voice calls into calls on an AlDevice, looking up the source of a voice and making or
 * reusing a buffer for its clip. Open must succeed before voices are created, because a voice made
 * earlier is recorded with source 0 and stays silent. Update latches the loss of the device; from
 * then on SourceOf returns 0, so playback calls do nothing and queries answer false or 0.
 */
#include "platform/OpenAlAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioMixer.h"
#include "platform/Log.h"

namespace platform {
namespace {
// A silent clip is given a buffer at this rate: it only has to last as long as the clip.
constexpr int32_t kSilentRate = 1000;
}  // namespace

OpenAlAudio::OpenAlAudio(std::unique_ptr<AlDevice> device) : _device(std::move(device)) {}

OpenAlAudio::~OpenAlAudio() {
    if (!_open) return;
    // Sources go before buffers, since OpenAL refuses to delete a buffer that is still attached to
    // a source. The device itself is a member and outlives this body.
    for (const auto& [voice, source] : _sources) {
        if (source == 0) continue;
        _device->Stop(source);
        _device->DeleteSource(source);
    }
    for (const auto& [key, made] : _buffers) _device->DeleteBuffer(made.buffer);
    for (const auto& [key, buffer] : _silent) _device->DeleteBuffer(buffer);
}

bool OpenAlAudio::Open() {
    std::string error;
    if (!_device || !_device->Open(error)) {
        Debug::LogWarning("No audio device (" + (error.empty() ? std::string("none") : error) +
                          "): the game plays on without sound");
        return false;
    }
    _open = true;
    _device->SetListenerGain(AudioMixer::kMasterGain);
    return true;
}

bool OpenAlAudio::Update() {
    if (!_open || _lost) return false;
    if (_device->Connected()) return true;
    // The flag is never cleared, so the warning is logged once and later calls return early.
    _lost = true;
    Debug::LogWarning("The audio device went away: the game plays on without sound");
    return false;
}

AlDevice::Source OpenAlAudio::SourceOf(Voice voice) const {
    if (!_open || _lost) return 0;
    auto it = _sources.find(voice);
    return it == _sources.end() ? 0 : it->second;
}

AudioBackend::Voice OpenAlAudio::CreateVoice() {
    Voice v = _next++;
    _sources[v] = _open && !_lost ? _device->NewSource() : 0;
    return v;
}

void OpenAlAudio::DestroyVoice(Voice voice) {
    auto it = _sources.find(voice);
    if (it == _sources.end()) return;
    // This reads the map entry directly and not through SourceOf, so a source is still given back
    // after the device was lost.
    if (it->second != 0 && _open) {
        _device->Stop(it->second);
        _device->DeleteSource(it->second);
    }
    _sources.erase(it);
}

// Returns 0 when the device cannot make the buffer. A failure is not cached, so the next play
// tries again.
AlDevice::Buffer OpenAlAudio::BufferFor(const AudioClip& clip) {
    if (clip.samples && !clip.samples->empty()) {
        const std::vector<float>* key = clip.samples.get();
        auto it = _buffers.find(key);
        // Samples freed and others made at the same address are another clip.
        if (it != _buffers.end() && !it->second.samples.expired()) return it->second.buffer;
        std::vector<int16_t> pcm(clip.samples->size());
        // Clamping comes first because a value beyond 16 bits would not survive the cast: 2.0
        // becomes 1.0 and then 32767, and -1.0 becomes -32767.
        std::transform(clip.samples->begin(), clip.samples->end(), pcm.begin(), [](float v) {
            return static_cast<int16_t>(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        });
        const AlDevice::Buffer b = _device->NewBuffer(pcm.data(), pcm.size(), clip.sampleRate);
        if (b == 0) return 0;
        if (it != _buffers.end()) _device->DeleteBuffer(it->second.buffer);
        _buffers[key] = Made{clip.samples, b};
        return b;
    }
    // A clip without samples still lasts its length, so its player behaves as on every back end.
    const float seconds = clip.length > 0 ? clip.length : 1.0f;
    // Silent buffers are shared by length in whole milliseconds: 2.5 s gives key 2500 and 2500
    // frames at 1000 per second. A clip that rounds to 0 ms still gets one frame, so the buffer is
    // never empty.
    const auto millis = static_cast<int64_t>(std::llround(seconds * 1000.0));
    auto it = _silent.find(millis);
    if (it != _silent.end()) return it->second;
    std::vector<int16_t> pcm(static_cast<size_t>(std::max<int64_t>(1, millis * kSilentRate / 1000)), 0);
    const AlDevice::Buffer b = _device->NewBuffer(pcm.data(), pcm.size(), kSilentRate);
    if (b != 0) _silent[millis] = b;
    return b;
}

void OpenAlAudio::Play(Voice voice, const AudioClip& clip, bool loop, float volume, float startTime) {
    const AlDevice::Source s = SourceOf(voice);
    if (s == 0) return;
    const AlDevice::Buffer b = BufferFor(clip);
    // A buffer is only given to a stopped source.
    _device->Stop(s);
    // The source is already stopped here, so a clip without a buffer leaves the voice silent and
    // does not let the previous clip run on.
    if (b == 0) return;
    _device->SetBuffer(s, b);
    _device->SetLooping(s, loop);
    _device->SetGain(s, volume);
    _device->SetOffset(s, std::max(0.0f, startTime));
    _device->Play(s);
}

void OpenAlAudio::Stop(Voice voice) {
    if (const AlDevice::Source s = SourceOf(voice)) _device->Stop(s);
}

void OpenAlAudio::Pause(Voice voice) {
    const AlDevice::Source s = SourceOf(voice);
    if (s != 0 && _device->StateOf(s) == AlDevice::State::Playing) _device->Pause(s);
}

void OpenAlAudio::Resume(Voice voice) {
    const AlDevice::Source s = SourceOf(voice);
    // The state check matters because OpenAL restarts a source that is told to play while playing,
    // and would start a stopped one from the beginning.
    if (s != 0 && _device->StateOf(s) == AlDevice::State::Paused) _device->Play(s);
}

void OpenAlAudio::SetVolume(Voice voice, float volume) {
    if (const AlDevice::Source s = SourceOf(voice)) _device->SetGain(s, std::max(0.0f, volume));
}

void OpenAlAudio::SetLoop(Voice voice, bool loop) {
    if (const AlDevice::Source s = SourceOf(voice)) _device->SetLooping(s, loop);
}

void OpenAlAudio::SetPitch(Voice voice, float pitch) {
    // OpenAL accepts only a pitch above zero, so zero and negative values play at normal speed.
    if (const AlDevice::Source s = SourceOf(voice)) _device->SetPitch(s, pitch > 0 ? pitch : 1.0f);
}

bool OpenAlAudio::IsPlaying(Voice voice) const {
    const AlDevice::Source s = SourceOf(voice);
    return s != 0 && _device->StateOf(s) == AlDevice::State::Playing;
}

bool OpenAlAudio::IsPaused(Voice voice) const {
    const AlDevice::Source s = SourceOf(voice);
    return s != 0 && _device->StateOf(s) == AlDevice::State::Paused;
}

float OpenAlAudio::Time(Voice voice) const {
    const AlDevice::Source s = SourceOf(voice);
    if (s == 0) return 0;
    const AlDevice::State st = _device->StateOf(s);
    // A stopped or never started source reads 0 whatever offset was set on it.
    return st == AlDevice::State::Playing || st == AlDevice::State::Paused ? _device->Offset(s) : 0;
}

}  // namespace platform
