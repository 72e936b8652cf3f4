#pragma once
// The trusted clock: the last applied network time stamp run forward by game frame time. Its
// readiness releases everything that waits for the time to be known (the deferred saves).
#include <cstdint>

#include "framework/KestoSingletonComponent.h"
#include "platform/Co.h"

class TimeManager : public KestoUL::Behaviour::SingletonComponent<TimeManager> {
  public:
    bool Initialized() const { return _initialized; }

    // Applies a time stamp and marks the clock ready.
    void SetStartTimeUnix(int64_t t);
    // Re-bases the clock (after a return from the background); readiness is unchanged.
    void SetCurrentTimeUnix(int64_t t);

    int64_t CurrentTimeUnix() const { return GetCurrentTimeUnix(); }
    // The applied time stamp plus the elapsed frame time, truncated to whole seconds.
    int64_t GetCurrentTimeUnix() const;
    int64_t GetElapsedTimeSeconds(int64_t unixTime) const { return GetCurrentTimeUnix() - unixTime; }
    int64_t StartTimeUnix() const { return _startTimeUnix; }
    float ElapsedTimeSecond() const { return _elapsedTimeSecond; }

    // Ends once a time service exists and is ready.
    static platform::Co InitWaitAsync();
    platform::Co Init() { return InitWaitAsync(); }

    void OnEnable() override;
    void Update() override;

  private:
    bool _initialized = false;
    bool _enabledOnce = false;
    // A float, as the frame times are: the sum of many small steps may fall just short of a
    // whole second, and the truncation then gives the second before.
    float _elapsedTimeSecond = 0;
    int64_t _currentTimeUnix = 0;
    int64_t _startTimeUnix = 0;
};
