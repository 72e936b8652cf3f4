#pragma once
// A state machine keyed by an enumeration, polled by its owner once per frame:
//
//   switch (State.Current()) {
//       case GameState::Title:
//           if (State.IsFirst()) EnterTitle();
//           if (started) State.Change(GameState::Play);
//           break;
//       ...
//   }
//   State.Update(platform::Time::deltaTime());
//
// A change made in a branch leaves FrameCounter at 1 after that frame's Update, and the new state's
// branch sees IsFirst() on the next frame. The debug line names the enumeration and its value
// through Util::TypeName / Util::EnumValueName (see framework/TypeName.h).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/TypeName.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace Util {

template <typename T>
class StateMachine {
    static_assert(std::is_enum_v<T>, "StateMachine is keyed by an enumeration");

  public:
    using DoChangeStateFunc = std::function<void(T prevState, T currentState)>;

    explicit StateMachine(T firstState) : _current(firstState), _prev(firstState) {}

    DoChangeStateFunc BeforeChangeStateFunc;
    DoChangeStateFunc AfterChangeStateFunc;
    bool isDebug = false;
    std::string DebugObjectName;
    int32_t FrameCounter = 0;
    float ElapsedTime = 0;

    T Current() const { return _current; }
    T Prev() const { return _prev; }

    void Change(T state) {
        if (state == _current) return;
        if (BeforeChangeStateFunc) BeforeChangeStateFunc(_prev, _current);
        _prev = _current;
        _current = state;
        if (AfterChangeStateFunc) AfterChangeStateFunc(_prev, _current);
        ResetState(true);
        _subStateCount = 0;
        if (isDebug) StateDebugLog();
    }

    void Update(float dt) {
        ElapsedTime += dt;
        FrameCounter += 1;
    }

    // True exactly once after construction, each change and each reset.
    bool IsFirst() {
        bool first = _isFirst;
        _isFirst = false;
        return first;
    }
    bool FirstFrame() const { return FrameCounter == 1; }
    bool Is(T state) const { return _current == state; }
    bool IsCurrentState(T state) const { return _current == state; }

    // True the first time id is asked since the last reset.
    bool IsOnce(int32_t id) {
        if (IsDone(id)) return false;
        _onceFlagList.push_back(id);
        return true;
    }
    bool IsDone(int32_t id) const {
        return std::find(_onceFlagList.begin(), _onceFlagList.end(), id) != _onceFlagList.end();
    }

    // A random number in [0, 1] kept for the current state.
    float Rand() {
        if (_rand < 0) _rand = platform::Random::value();
        return _rand;
    }

    int32_t SubStateCount() const { return _subStateCount; }
    bool IsPrepare() const { return _subStateCount == 0; }
    void NextSubState() {
        ResetState(false);
        _subStateCount += 1;
    }
    void EndPrepare() { NextSubState(); }
    void StartOver() {
        ResetState(false);
        _subStateCount = 0;
    }

    void ResetState(bool isChangeState) {
        _isFirst = true;
        FrameCounter = 0;
        ElapsedTime = 0;
        _rand = platform::Random::value();
        _onceFlagList.clear();  // keeps its storage: asking again allocates nothing
        if (isDebug && !isChangeState) StateDebugLog();
    }

    void StateDebugLog() const {
        std::string line;
        if (!DebugObjectName.empty()) line += DebugObjectName + " \n";
        line += TypeName<T>();
        line += " : ";
        line += EnumValueName(_current);
        line += " - resetcount : ";
        line += std::to_string(_subStateCount);
        platform::Debug::Log(line);
    }

  private:
    T _current;
    T _prev;
    float _rand = -1;
    std::vector<int32_t> _onceFlagList;  // ids asked through IsOnce; a handful per state
    bool _isFirst = true;
    int32_t _subStateCount = 0;
};

}  // namespace Util
