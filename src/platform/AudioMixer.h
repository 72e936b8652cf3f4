#pragma once
// The software mixer: a back end that plays every voice itself and mixes them into 16-bit,
// 48 kHz stereo. Nothing runs on its own: voices move on only when Mix is called, so a headless
// run that mixes once per frame (--audio-out) hears exactly its game frames, and a test can
// listen to the game without a device.
//
// What keeps it gentle: starting, stopping and pausing ramp a voice over 2 ms instead of
// cutting it (a restarted clip's old sound fades under the new one), volume changes glide across
// a mixed block, and the sum passes a soft limiter below full scale, so the output never clips.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/AudioBackend.h"

namespace platform {

class AudioMixer final : public AudioBackend {
  public:
    static constexpr int32_t kRate = 48000;
    static constexpr int32_t kChannels = 2;
    // The gain of the sum before the limiter, the same as the OpenAL listener's.
    static constexpr float kMasterGain = 1.0f;
    // Below this level the limiter leaves the sum alone; above, it bends towards kCeiling.
    static constexpr float kKnee = 0.8f;
    static constexpr float kCeiling = 0.97f;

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

    // Mixes the next `frames` sample frames into `out` (interleaved left, right: 2 × frames
    // values) and moves every playing voice on by as much.
    void Mix(int16_t* out, size_t frames);
    // How many frames `seconds` of play come to, carrying the remainder to the next call, so
    // that frames of 1/60 s add up to exactly 48,000 frames a second.
    size_t FramesFor(double seconds);

    // Voices that are playing or still fading out (tests, benchmarks).
    size_t SoundingVoices() const;
    size_t VoiceCount() const { return _voices.size(); }

    // The limiter on one value of the sum (after the master gain).
    static float Limit(float x);

  private:
    // A read position in a clip.
    struct Head {
        std::shared_ptr<const std::vector<float>> samples;
        double pos = 0;     // in clip frames
        double length = 0;  // in clip frames; 0 or less: endless
        double step = 1;    // clip frames per output frame
        bool loop = false;
    };
    struct State {
        Head head;
        int32_t clipRate = kRate;
        float pitch = 1;
        float volume = 1;     // the target
        float curVolume = 1;  // where the last block ended
        float env = 0;        // the start / resume ramp, 0 to 1
        bool playing = false;
        bool paused = false;
        // The sound being faded out after a stop, a pause or a restart.
        Head tail;
        float tailGain = 0;
        int32_t tailLeft = 0;
    };
    static constexpr int32_t kRampFrames = kRate / 500;  // 2 ms

    void FadeOut(State& s);
    // Adds one head's samples; false once a non-looping head has run off its end.
    static bool Render(Head& h, float* acc, size_t frames, float gainFrom, float gainTo, float* env);
    static double StepOf(const State& s);

    std::map<Voice, State> _voices;  // ordered, so the sum is added up the same way every run
    std::vector<float> _acc;
    Voice _next = 1;
    double _carry = 0;
};

}  // namespace platform
