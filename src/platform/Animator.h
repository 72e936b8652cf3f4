#pragma once
// An animation player: it plays a named state and takes triggers. It draws nothing itself;
// renderers read the current state and the time it began to pose the model. A disabled
// player keeps its state but renderers hold the pose.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace platform {

class Animator : public Component {
  public:
    // Starts the state from its beginning, also when it is already playing.
    void Play(std::string_view stateName);
    // Triggers stay set until a state consumes them or they are reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // True once per SetTrigger: clears the trigger when it was set.
    bool ConsumeTrigger(std::string_view name);

    const std::string& currentState() const { return _state; }
    // Scaled game time at which the current state began.
    double stateStartTime() const { return _stateStart; }
    // Scaled seconds the current state has been playing.
    double stateElapsed() const;
    // Counts every Play, so a renderer sees a restart of the same state.
    int playCount() const { return _playCount; }

  private:
    std::string _state;
    double _stateStart = 0;
    int _playCount = 0;
    std::vector<std::string> _triggers;
};

}  // namespace platform
