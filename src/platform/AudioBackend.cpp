/*
 * Routes each player's calls to the back end that is current at that moment. An AudioSource
 * remembers which back end its voice came from, and only Play obtains a voice. The other calls
 * reach the back end only while the remembered one is still current; otherwise they work on the
 * player's own fields alone, and Play hands those settings over later.
 */
#include "platform/AudioBackend.h"

#include "platform/NullAudio.h"

namespace platform {
namespace {
AudioBackend* g_installed = nullptr;
NullAudio& Fallback() {
    static NullAudio null;
    return null;
}
}  // namespace

AudioBackend::~AudioBackend() {
    // Destroying the installed back end uninstalls it, so Current never returns a dangling
    // reference to it.
    if (g_installed == this) g_installed = nullptr;
}

AudioBackend& AudioBackend::Current() { return g_installed ? *g_installed : Fallback(); }

void AudioBackend::Install(AudioBackend* backend) { g_installed = backend; }

AudioSource::~AudioSource() = default;

AudioBackend::Voice AudioSource::VoiceOf() {
    AudioBackend* current = &AudioBackend::Current();
    // A voice belongs to one back end; after a swap the player starts over on the new one.
    if (_backend != current) {
        _backend = current;
        _voice = current->CreateVoice();
    }
    return _voice;
}

void AudioSource::SetVolume(float v) {
    _volume = v;
    if (_backend == &AudioBackend::Current()) _backend->SetVolume(_voice, v);
}

void AudioSource::SetLoop(bool isLoop) {
    loop = isLoop;
    if (_backend == &AudioBackend::Current()) _backend->SetLoop(_voice, isLoop);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch > 0 ? pitch : 1;
    if (_backend == &AudioBackend::Current()) _backend->SetPitch(_voice, _pitch);
}

float AudioSource::time() const {
    if (_backend == &AudioBackend::Current() && (_backend->IsPlaying(_voice) || _backend->IsPaused(_voice)))
        return _backend->Time(_voice);
    return _startTime;
}

void AudioSource::SetTime(float seconds) {
    _startTime = seconds < 0 ? 0 : seconds;
    // A playing voice is moved by playing the clip again from the new position.
    if (_backend == &AudioBackend::Current() && _backend->IsPlaying(_voice) && clip)
        _backend->Play(_voice, *clip, loop, _volume, _startTime);
}

void AudioSource::Play() {
    if (!clip) return;
    AudioBackend::Voice v = VoiceOf();
    // Play takes no pitch, so a voice that VoiceOf has just created must be given it here.
    _backend->SetPitch(v, _pitch);
    _backend->Play(v, *clip, loop, _volume, _startTime);
    // The chosen start serves one Play; the next begins at 0 unless a position is set again.
    _startTime = 0;
}

void AudioSource::Stop() {
    _startTime = 0;
    if (_backend == &AudioBackend::Current()) _backend->Stop(_voice);
}

void AudioSource::Pause() {
    if (_backend == &AudioBackend::Current()) _backend->Pause(_voice);
}

void AudioSource::UnPause() {
    if (_backend == &AudioBackend::Current()) _backend->Resume(_voice);
}

bool AudioSource::isPlaying() const {
    return _backend == &AudioBackend::Current() && _backend->IsPlaying(_voice);
}

bool AudioSource::isPaused() const {
    return _backend == &AudioBackend::Current() && _backend->IsPaused(_voice);
}

void AudioSource::OnDestroy() {
    if (_backend == &AudioBackend::Current() && _voice != 0) _backend->DestroyVoice(_voice);
    _backend = nullptr;
    _voice = 0;
}

}  // namespace platform
