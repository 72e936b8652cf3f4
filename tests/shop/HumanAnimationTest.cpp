#include <gtest/gtest.h>

#include <string>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "shop/HumanFixture.h"

using namespace shop_test;
using platform::Vector3;

namespace {

class HumanAnimationTest : public HumanFixture {};

// Each frame the character shows whether it walks and whether its hands hold something; a state
// already playing goes on, a changed one starts from its beginning.
TEST_F(HumanAnimationTest, PlaysRunOrIdleWithTheHoldPrefixAndRestartsOnlyOnAChange) {
    Human* h = MakeHuman(ColliderID::Clerk, {0, 0, 0});
    auto* anim = h->gameObject()->AddComponent<platform::Animator>();
    h->rf.Animator = anim;
    StepFrames(1);  // the first frame has nothing to compare its position with

    struct Step {
        bool walk;
        int holding;  // items in hand
        const char* state;
        bool restarts;
    };
    const Step steps[] = {
        {false, 0, "idle", false}, {true, 0, "run", true},       {true, 0, "run", false},
        {true, 1, "hold_run", true}, {true, 2, "hold_run", false}, {false, 2, "hold_idle", true},
        {false, 2, "hold_idle", false}, {true, 0, "run", true},  {false, 0, "idle", true},
    };
    float x = 0;
    int plays = anim->playCount();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state);
        while (h->Storage->Count() < s.holding) Fill(*h->Storage, 1);
        for (CarriedPtr out; h->Storage->Count() > s.holding;) h->Storage->TrySupplyRequest(out, 1);
        if (s.walk) h->transform()->SetPosition({x += 0.1f, 0, 0});
        StepFrames(1);
        EXPECT_EQ(anim->currentState(), s.state);
        EXPECT_EQ(anim->playCount() - plays, s.restarts ? 1 : 0);
        plays = anim->playCount();
    }
}

// Without an animator the character's steps are not followed: one given an animator again
// compares from its frames with it, not with where it stood when it had one before.
TEST_F(HumanAnimationTest, StepsTakenWithoutAnAnimatorDoNotShowAsRunningLater) {
    Human* h = MakeHuman(ColliderID::Clerk, {0, 0, 0});
    auto* anim = h->gameObject()->AddComponent<platform::Animator>();
    h->rf.Animator = anim;
    StepFrames(2);
    EXPECT_EQ(anim->currentState(), "idle");
    h->rf.Animator = nullptr;
    for (float x : {1.0f, 2.0f}) {
        h->transform()->SetPosition({x, 0, 0});
        StepFrames(1);
    }
    h->rf.Animator = anim;
    StepFrames(1);
    EXPECT_EQ(anim->currentState(), "idle");
    h->transform()->SetPosition({3, 0, 0});
    StepFrames(1);
    EXPECT_EQ(anim->currentState(), "run");
}

// A state set from elsewhere that only shares a part of the name is not taken for the wanted one.
TEST_F(HumanAnimationTest, AStateSharingOnlyPartOfTheNameIsReplaced) {
    Human* h = MakeHuman(ColliderID::Clerk, {0, 0, 0});
    auto* anim = h->gameObject()->AddComponent<platform::Animator>();
    h->rf.Animator = anim;
    Fill(*h->Storage, 1);
    for (const char* other : {"idle", "hold_", "hold_idle_", "hold_glad", "xhold_idle", "hold_xidle", "hold_run"}) {
        SCOPED_TRACE(other);
        anim->Play(other);
        h->PlayAnim(Human::Anim::idle);
        EXPECT_EQ(anim->currentState(), "hold_idle");
    }
    CarriedPtr out;
    h->Storage->TrySupplyRequest(out, 1);
    for (const char* other : {"hold_idle", "idl", "idle_", "run"}) {
        SCOPED_TRACE(other);
        anim->Play(other);
        h->PlayAnim(Human::Anim::idle);
        EXPECT_EQ(anim->currentState(), "idle");
    }
}

}  // namespace
