#pragma once
// The audio layer the sound service plays through: clips, a back end that mixes voices, and the
// AudioSource component (one player) that game code holds. The back end in use is the null one
// unless a front end installs another: the window program the OpenAL device (OpenAlAudio), a
// headless run with --audio-out the software mixer (AudioMixer). The null back end keeps every
// voice's play position on the unscaled clock, so pausing and resuming behave as with sound.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"

namespace platform {

// A loaded sound. A length of 0 or less is an endless stream. A clip without samples is silent
// (it keeps its length, so players behave the same); samples are mono, -1 to 1, at sampleRate.
struct AudioClip {
    AudioClip() = default;
    AudioClip(std::string clipName, float seconds) : name(std::move(clipName)), length(seconds) {}

    std::string name;
    float length = 0;
    std::shared_ptr<const std::vector<float>> samples;
    int32_t sampleRate = 48000;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioBackend {
  public:
    using Voice = uint32_t;  // 0 is never a voice

    virtual ~AudioBackend();

    virtual Voice CreateVoice() = 0;
    virtual void DestroyVoice(Voice voice) = 0;
    virtual void Play(Voice voice, const AudioClip& clip, bool loop, float volume, float startTime) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void SetLoop(Voice voice, bool loop) = 0;
    // Playback rate: 2 is an octave up and twice as fast (the clip ends sooner).
    virtual void SetPitch(Voice voice, float pitch) = 0;
    // Playing and not paused (a non-looping clip stops by itself at its end).
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual bool IsPaused(Voice voice) const = 0;
    // The play position in seconds (0 when stopped).
    virtual float Time(Voice voice) const = 0;

    // The back end in use: the installed one, else a null back end.
    static AudioBackend& Current();
    // Installs a back end (null: back to the null one). The caller keeps it alive while installed.
    static void Install(AudioBackend* backend);
};

// One player: a clip, looping, volume, and a start position for the next Play.
class AudioSource : public Component {
  public:
    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;

    float volume() const { return _volume; }
    void SetVolume(float volume);
    void SetLoop(bool isLoop);
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);

    // The play position; setting it while stopped chooses where the next Play starts.
    float time() const;
    void SetTime(float seconds);

    // Starts the clip from the chosen position; nothing without a clip.
    void Play();
    void Stop();
    // Pause holds the position; UnPause goes on from it (nothing when not paused).
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const;

    void OnDestroy() override;

  private:
    AudioBackend::Voice VoiceOf();
    AudioBackend* _backend = nullptr;  // the back end the voice belongs to
    AudioBackend::Voice _voice = 0;
    float _volume = 1;
    float _pitch = 1;
    float _startTime = 0;
};

}  // namespace platform
