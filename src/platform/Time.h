#pragma once
// The frame clock. The engine advances it once per frame; everyone reads it through these
// statics. Scaled time stops when timeScale is 0; unscaled time always runs.
#include <cstdint>

namespace platform {

struct TimeState {
    double time = 0;                  // scaled seconds since start
    double unscaledTime = 0;          // unscaled seconds since start
    double realtimeSinceStartup = 0;  // sum of the real frame times handed to the engine
    float deltaTime = 0;              // scaled duration of this frame (capped)
    float unscaledDeltaTime = 0;      // real duration of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    bool inFixedStep = false;  // while FixedUpdate runs, deltaTime reads as the fixed step
};

// Read many times a frame by the walkers and the sequences: the readers are inline.
class Time {
  public:
    static float deltaTime() { return s_state->inFixedStep ? s_state->fixedDeltaTime : s_state->deltaTime; }
    static float unscaledDeltaTime() { return s_state->unscaledDeltaTime; }
    static float time() { return static_cast<float>(s_state->time); }
    static double timeAsDouble() { return s_state->time; }
    static float unscaledTime() { return static_cast<float>(s_state->unscaledTime); }
    static double unscaledTimeAsDouble() { return s_state->unscaledTime; }
    static float realtimeSinceStartup() { return static_cast<float>(s_state->realtimeSinceStartup); }
    static double realtimeSinceStartupAsDouble() { return s_state->realtimeSinceStartup; }
    static float fixedDeltaTime() { return s_state->fixedDeltaTime; }
    static float maximumDeltaTime() { return s_state->maximumDeltaTime; }
    static float timeScale() { return s_state->timeScale; }
    static void setTimeScale(float scale) { s_state->timeScale = scale < 0 ? 0 : scale; }
    static int64_t frameCount() { return s_state->frameCount; }

    // The engine that owns the clock installs its state; a default one serves otherwise.
    static TimeState& State() { return *s_state; }
    static void Install(TimeState* state) { s_state = state ? state : &s_default; }

  private:
    static inline TimeState s_default;
    static inline TimeState* s_state = &s_default;
};

}  // namespace platform
