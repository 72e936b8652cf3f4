/*
 * Checks a state machine over an enumeration, which keeps the current and previous state, a frame
 * count, elapsed time, a sub-state count and a set of one-time flags. Update moves the time on,
 * while Change, NextSubState and StartOver arm the first-time flag again. The early tests call the
 * machine directly and the last one runs it inside a component, where the order of Change and
 * Update within a frame decides what the counters show.
 */
#include "framework/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "support/HeadlessWorld.h"

namespace fsm_test {

enum class TestState { Start, Title, Play };
// Declared in the namespace of the enumeration, so that the machine's template, included above,
// can still find it by argument-dependent lookup when it prints a state.
constexpr const char* ToString(TestState s) {
    switch (s) {
        case TestState::Start:
            return "Start";
        case TestState::Title:
            return "Title";
        case TestState::Play:
            return "Play";
    }
    // Reached only by a value outside the enumerators, such as a cast from 9.
    return "?";
}

// Names nothing: the type name comes from the compiler, values print as numbers.
enum class Bare { Zero, One };

}  // namespace fsm_test

namespace {

using fsm_test::TestState;
using Machine = Util::StateMachine<TestState>;

class StateMachineTest : public testing_support::HeadlessWorld {
  protected:
    // Gives the captured texts in the order they were logged, leaving out their level.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& l : platform::Debug::Captured()) out.push_back(l.text);
        return out;
    }
};

TEST_F(StateMachineTest, StartsInItsFirstStateWithEverythingArmed) {
    Machine m(TestState::Title);
    EXPECT_EQ(m.Current(), TestState::Title);
    // Before any change the previous state equals the first one, so there is no empty value to
    // handle.
    EXPECT_EQ(m.Prev(), TestState::Title);
    EXPECT_EQ(m.FrameCounter, 0);
    EXPECT_EQ(m.SubStateCount(), 0);
    EXPECT_TRUE(m.IsPrepare());
    EXPECT_TRUE(m.IsFirst());
    EXPECT_FALSE(m.IsFirst());  // cleared by reading
    float r = m.Rand();
    EXPECT_GE(r, 0.0f);
    EXPECT_LE(r, 1.0f);
    EXPECT_EQ(m.Rand(), r);  // drawn once, then kept
}

TEST_F(StateMachineTest, ChangeCallsTheHooksWithTheOldAndTheNewPair) {
    Machine m(TestState::Start);
    std::vector<std::pair<TestState, TestState>> before, after;
    // Each hook gets the previous and current state as they stand when it runs. For Title to Play
    // the first hook sees Start, Title and the second sees Title, Play.
    m.BeforeChangeStateFunc = [&](TestState p, TestState c) { before.push_back({p, c}); };
    m.AfterChangeStateFunc = [&](TestState p, TestState c) { after.push_back({p, c}); };
    m.Change(TestState::Title);
    m.Change(TestState::Play);
    using P = std::vector<std::pair<TestState, TestState>>;
    EXPECT_EQ(before, (P{{TestState::Start, TestState::Start}, {TestState::Start, TestState::Title}}));
    EXPECT_EQ(after, (P{{TestState::Start, TestState::Title}, {TestState::Title, TestState::Play}}));
    EXPECT_EQ(m.Prev(), TestState::Title);
}

TEST_F(StateMachineTest, ChangeToTheCurrentStateChangesNothing) {
    Machine m(TestState::Title);
    m.isDebug = true;
    int hooks = 0;
    // Both hooks raise the same counter, so a call to either one shows up.
    m.BeforeChangeStateFunc = m.AfterChangeStateFunc = [&](TestState, TestState) { ++hooks; };
    // Reading the flag clears it. Together with the Update and the once id below, this leaves
    // traces that an unwanted reset would wipe.
    ASSERT_TRUE(m.IsFirst());
    m.Update(0.1f);
    m.IsOnce(1);
    m.Change(TestState::Title);
    EXPECT_EQ(hooks, 0);
    EXPECT_FALSE(m.IsFirst());
    EXPECT_EQ(m.FrameCounter, 1);
    EXPECT_TRUE(m.IsDone(1));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(StateMachineTest, ChangeResetsTheStateTime) {
    Machine m(TestState::Start);
    // Moves the sub-state count off 0, so that the check after Change proves a reset.
    m.NextSubState();
    m.Update(0.25f);
    m.Update(0.25f);
    EXPECT_EQ(m.FrameCounter, 2);
    EXPECT_FLOAT_EQ(m.ElapsedTime, 0.5f);
    float before = m.Rand();
    m.Change(TestState::Play);
    EXPECT_EQ(m.FrameCounter, 0);
    EXPECT_EQ(m.ElapsedTime, 0.0f);
    EXPECT_EQ(m.SubStateCount(), 0);
    EXPECT_TRUE(m.IsFirst());
    EXPECT_NE(m.Rand(), before);  // a fresh number for the new state
}

TEST_F(StateMachineTest, OnceIdsAreForgottenAtEachReset) {
    Machine m(TestState::Start);
    // IsDone only asks, while IsOnce also marks the id: it returns true the first time and false
    // until the next reset.
    EXPECT_FALSE(m.IsDone(5));
    EXPECT_TRUE(m.IsOnce(5));
    EXPECT_FALSE(m.IsOnce(5));
    EXPECT_TRUE(m.IsDone(5));
    EXPECT_TRUE(m.IsOnce(6));
    m.Change(TestState::Play);
    EXPECT_FALSE(m.IsDone(5));
    EXPECT_TRUE(m.IsOnce(5));
    // StartOver forgets the ids as well, although the state stays Play.
    m.StartOver();
    EXPECT_TRUE(m.IsOnce(5));
}

TEST_F(StateMachineTest, SubStatesCountUpAndStartOver) {
    Machine m(TestState::Play);
    // Clears the flag set at construction, so that the later IsFirst shows it was armed again by
    // the sub-state moves.
    m.IsFirst();
    m.NextSubState();
    m.EndPrepare();
    // EndPrepare advances the sub-state too: NextSubState makes it 1 and EndPrepare makes it 2.
    EXPECT_EQ(m.SubStateCount(), 2);
    EXPECT_FALSE(m.IsPrepare());
    EXPECT_TRUE(m.IsFirst());
    m.StartOver();
    EXPECT_EQ(m.SubStateCount(), 0);
    EXPECT_TRUE(m.IsPrepare());
}

TEST_F(StateMachineTest, DebugLinesNameTheEnumerationAndTheCountBeforeItMoves) {
    Machine m(TestState::Start);
    m.isDebug = true;
    m.Change(TestState::Title);
    m.NextSubState();  // prints 0, then counts 1
    m.NextSubState();  // prints 1
    m.StartOver();     // prints 2, then 0
    m.DebugObjectName = "GameController";
    m.StateDebugLog();
    // The first two lines are equal but have different sources: Change prints after it has moved
    // to Title, and NextSubState prints before it counts.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "TestState : Title - resetcount : 0",
                           "TestState : Title - resetcount : 0",
                           "TestState : Title - resetcount : 1",
                           "TestState : Title - resetcount : 2",
                           "GameController \nTestState : Title - resetcount : 0",
                       }));

    platform::Debug::ClearCaptured();
    Util::StateMachine<fsm_test::Bare> bare(fsm_test::Bare::Zero);
    bare.isDebug = true;
    bare.Change(fsm_test::Bare::One);
    // Without a ToString of its own, One prints as its number, 1.
    EXPECT_EQ(Lines(), std::vector<std::string>{"Bare : 1 - resetcount : 0"});
}

// Drives its machine the way a controller does: switch on the state, one-time entry work behind
// IsFirst, Change from inside a branch, then Update with the frame time.
struct Owner : platform::Component {
    Machine State{TestState::Start};
    std::vector<std::string> log;
    bool go = false;
    void Update() override {
        std::string frame = std::to_string(platform::Time::frameCount());
        switch (State.Current()) {
            case TestState::Start:
                if (State.IsFirst()) log.push_back("enter Start@" + frame);
                // The switch has already chosen its branch, so Title's code waits for the next
                // frame, but the Update below already counts this frame for Title.
                State.Change(TestState::Title);
                break;
            case TestState::Title:
                if (State.IsFirst()) log.push_back("enter Title@" + frame);
                // In frame 2 the counter already stands at 1 because of that early count, and
                // FirstFrame still holds. In frame 3 it stands at 2 and nothing more is logged.
                if (State.FirstFrame()) log.push_back("first frame Title@" + frame);
                if (go) State.Change(TestState::Play);
                break;
            case TestState::Play:
                if (State.IsFirst()) log.push_back("enter Play@" + frame);
                break;
        }
        // Comes after the switch, so the branches see the counters as the previous frame left
        // them.
        State.Update(platform::Time::deltaTime());
    }
};

TEST_F(StateMachineTest, AnOwnerSeesTheNewStateOnTheNextFrame) {
    Owner* owner = Make("owner")->AddComponent<Owner>();
    StepFrames(1);
    // The change made in frame 1 leaves one Update counted for the new state.
    EXPECT_EQ(owner->State.Current(), TestState::Title);
    EXPECT_EQ(owner->State.FrameCounter, 1);
    EXPECT_FLOAT_EQ(owner->State.ElapsedTime, kFrame);
    StepFrames(2);
    // Set after frame 3, so frame 4 is the first to see it and change to Play.
    owner->go = true;
    StepFrames(2);
    // Play was entered on frame 4; its branch runs its entry work on frame 5.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"enter Start@1", "enter Title@2", "first frame Title@2",
                                                    "enter Play@5"}));
    // One count comes from frame 4, where the change was made, and one from frame 5.
    EXPECT_EQ(owner->State.FrameCounter, 2);
}

}  // namespace
