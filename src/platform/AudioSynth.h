#pragma once
// A small synthesiser for the game's sound effects: a clip is a sum of layers, each a tone
// (sine, triangle or a soft square, optionally gliding in pitch and with vibrato) or a burst of
// filtered noise, each with its own envelope. Everything is computed, nothing is recorded: the
// same recipe gives the same samples on every machine (the noise has its own seeded generator,
// never the game's random numbers).
//
// Gentle by construction: every attack rises along a half cosine over at least 2 ms, every layer
// ends on a 3 ms fade, and Finish scales the sum to the peak asked for, so no clip starts with a
// click or reaches full scale.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioBackend.h"

namespace platform {

class AudioSynth {
  public:
    static constexpr int32_t kRate = 48000;
    static constexpr float kMinAttack = 0.002f;

    enum class Wave { Sine, Triangle, Square };

    // Rises over `attack` (half cosine), stays for `hold`, then falls exponentially, 60 dB over
    // `decay` (0: no fall, the layer's own end fades it).
    struct Envelope {
        float attack = 0.004f;
        float hold = 0;
        float decay = 0.1f;
    };

    struct Tone {
        float start = 0, duration = 0.1f;  // seconds into the clip
        float freq = 440;
        float freqEnd = 0;  // a glide (exponential) to this frequency over the layer; 0: none
        Wave wave = Wave::Sine;
        float amp = 1;
        Envelope env;
        float vibratoHz = 0, vibratoSemitones = 0;
    };

    // White noise through a high-pass at lowCut and a two-pole low-pass at highCut (0: off).
    struct Noise {
        float start = 0, duration = 0.1f;
        float lowCut = 0, highCut = 0;
        float amp = 1;
        Envelope env;
        uint32_t seed = 1;
    };

    // `render` false: a clip of the same length and no samples (a run nobody hears); Add does
    // nothing then, and Finish gives a silent clip.
    explicit AudioSynth(float seconds, bool render = true);

    AudioSynth& Add(const Tone& tone);
    AudioSynth& Add(const Noise& noise);

    // The clip: the sum scaled so that its largest sample is `peak` (0 to 1).
    AudioClipPtr Finish(const std::string& name, float peak) const;
    const std::vector<float>& Samples() const { return _buf; }

    // The envelope's level `t` seconds into a layer of `duration` seconds.
    static float Level(const Envelope& env, float t, float duration);

  private:
    std::vector<float> _buf;
    size_t _frames = 0;
    bool _render = true;
};

}  // namespace platform
