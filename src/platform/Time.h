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

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float fixedDeltaTime();
    static float maximumDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static int64_t frameCount();

    // The engine that owns the clock installs its state; a default one serves otherwise.
    static TimeState& State();
    static void Install(TimeState* state);
};

}  // namespace platform
