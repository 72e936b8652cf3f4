#pragma once
// A countdown driven by TimerManager. A timer counts down only while registered (Start) and
// unregisters itself when it runs out (its first end listener), unless that listener is removed.
// A timer that goes away unregisters itself.
#include <cstdint>
#include <functional>

#include "platform/Event.h"

namespace KestoUL::Utils {

class Timer {
  public:
    struct Params {
        float Time = 0;         // remaining seconds
        float OriginTime = 0;   // remaining seconds at the last set
        int64_t TimeStamp = 0;  // Unix seconds of the last set
    };

    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    Params& params() { return _params; }
    const Params& params() const { return _params; }
    float Time() const { return _params.Time; }
    bool IsActive() const { return _params.Time > 0; }

    void Start();
    void Stop();

    void SetTime(float time, int64_t timeStamp);
    void AddTime(float time, int64_t timeStamp);
    void SubTime(float time, int64_t timeStamp);
    // Re-counts the remaining time from the trusted clock since the last time stamp.
    void UpdateTimeStamp(int64_t timeStamp);
    // False while time remains; otherwise fires the end event and returns true.
    bool CheckEndEvent();

    platform::EventToken AddTimerEndEvent(std::function<void()> func);
    void RemoveTimerEndEvent(platform::EventToken token);
    platform::EventToken StopListener() const { return _stopToken; }

    // One frame of countdown (TimerManager).
    void Tick(float deltaTime);

  private:
    void SetRemaining(float time);
    Params _params;
    platform::Event<> _onEnd;
    platform::EventToken _stopToken = 0;
};

}  // namespace KestoUL::Utils
