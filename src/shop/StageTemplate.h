#pragma once
// The stage-level state holder: a state machine stepped every frame with no behaviour of its
// own yet, kept so that stage scripts have a place to hang state on.
#include "framework/StateMachine.h"
#include "platform/Component.h"

class StageTemplate : public platform::Component {
  public:
    enum class State { Start = 0, End = 1 };

    // The stage template of the stage most recently created; cleared when it goes.
    static inline StageTemplate* Inst = nullptr;

    Util::StateMachine<State> StateMachine{State::Start};

    void Awake() override { Inst = this; }
    void OnDestroy() override {
        if (Inst == this) Inst = nullptr;
    }
    void Update() override;
    void Build() {}
};
