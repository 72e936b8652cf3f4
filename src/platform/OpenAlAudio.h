#pragma once
// The back end that plays through an OpenAL device: one OpenAL source per voice, one buffer per
// clip (made on the clip's first play, kept while the back end lives). OpenAL mixes, loops,
// pauses and resumes; the gain of every voice is its player's volume, the listener's gain the
// software mixer's master gain.
//
// A device that cannot be opened, or that goes away while the game runs, is not an error: Open
// or Update says so in one log line and returns false, and the caller goes on with the silent
// back end.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AlDevice.h"
#include "platform/AudioBackend.h"

namespace platform {

class OpenAlAudio final : public AudioBackend {
  public:
    explicit OpenAlAudio(std::unique_ptr<AlDevice> device);
    ~OpenAlAudio() override;

    // Opens the device. False (and one log line) when there is none.
    bool Open();
    // Once a frame: false (and one log line, the first time) once the device is gone.
    bool Update();
    bool IsLost() const { return _lost; }

    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Play(Voice voice, const AudioClip& clip, bool loop, float volume, float startTime) override;
    void Stop(Voice voice) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetLoop(Voice voice, bool loop) override;
    void SetPitch(Voice voice, float pitch) override;
    bool IsPlaying(Voice voice) const override;
    bool IsPaused(Voice voice) const override;
    float Time(Voice voice) const override;

  private:
    // The source of a voice; 0 for a voice that got none (the device ran out), which stays silent.
    AlDevice::Source SourceOf(Voice voice) const;
    AlDevice::Buffer BufferFor(const AudioClip& clip);

    std::unique_ptr<AlDevice> _device;
    bool _open = false;
    bool _lost = false;
    std::map<Voice, AlDevice::Source> _sources;
    Voice _next = 1;
    // Buffers of clips with samples, by the samples they were made from; silent clips by length.
    struct Made {
        std::weak_ptr<const std::vector<float>> samples;
        AlDevice::Buffer buffer = 0;
    };
    std::map<const std::vector<float>*, Made> _buffers;
    std::map<int64_t, AlDevice::Buffer> _silent;
};

}  // namespace platform
