#pragma once
// The silent back end: no device is opened, but every voice keeps its state and its play
// position on the unscaled clock, so headless runs and tests see what a mixer would do.
#include <unordered_map>

#include "platform/AudioBackend.h"

namespace platform {

class NullAudio final : public AudioBackend {
  public:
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

    // The voice's volume as last set (tests).
    float Volume(Voice voice) const;
    size_t VoiceCount() const { return _voices.size(); }

  private:
    struct State {
        float length = 0;
        bool loop = false;
        float volume = 1;
        float pitch = 1;
        bool playing = false;
        bool paused = false;
        double basePos = 0;    // position when last started or paused
        double startedAt = 0;  // unscaled time of the last start or resume
    };
    // The position now, and whether the clip is still going.
    static double Position(const State& s, bool& going);
    static void Rebase(State& s);

    std::unordered_map<Voice, State> _voices;
    Voice _next = 1;
};

}  // namespace platform
