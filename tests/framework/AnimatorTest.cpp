/*
 * Runs value and position animations in a headless world and checks what they show at chosen
 * moments. Each test starts a run through MoveValue, MovePos or MoveLocalPos with the fixture's
 * host, then moves time on with StepSeconds or StepFrames. Value runs report through a callback
 * that fills a shared list, while position runs are read from the object's transform. Several
 * tests end by asking the scheduler for its running count, which must be zero once a run has ended
 * or its animator is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/Easing.h"
#include "framework/MoveAnimator.h"
#include "framework/ValueAnimator.h"
#include "platform/Component.h"
#include "support/HeadlessWorld.h"

using namespace platform;

namespace {

struct Host : Component {};

class AnimatorTest : public testing_support::HeadlessWorld {
  protected:
    Host* host = Make("host")->AddComponent<Host>();
    std::vector<float> values;
    // The callback keeps a pointer to the fixture. That holds because the animators are locals of
    // the test body and are gone before the fixture is.
    std::function<void(float)> Record() {
        return [this](float v) { values.push_back(v); };
    }
};

TEST_F(AnimatorTest, ValueAnimatorJumpsToANearTargetAndAnimatesToAFarOne) {
    Util::ValueAnimator anim(host, 0);
    anim.MoveValue(0.03f, 0.7f, Record());
    EXPECT_EQ(values, std::vector<float>{0.03f});  // at once, no run
    EXPECT_FALSE(anim.IsAnimating());
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);

    values.clear();
    anim.MoveValue(10, 0.7f, Record());
    EXPECT_TRUE(anim.IsAnimating());
    EXPECT_FLOAT_EQ(values.at(0), 0.03f);  // from the value shown
    StepSeconds(0.5f);
    anim.MoveValue(10, 0.7f, Record());  // the same target: nothing happens
    EXPECT_TRUE(anim.IsAnimating());
    // Now 0.65 s into a run of 0.7 s, and the next step goes to 0.75 s. Had the repeated call at
    // 0.5 s restarted the run, it would last until 1.2 s and still be animating at the last check.
    StepSeconds(0.15f);
    EXPECT_TRUE(anim.IsAnimating());
    StepSeconds(0.1f);
    EXPECT_FALSE(anim.IsAnimating());
    EXPECT_EQ(values.back(), 10.0f);
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
}

TEST_F(AnimatorTest, ValueAnimatorRetargetsFromTheShownValueWithItsEasing) {
    Util::ValueAnimator anim(host, 0);
    anim.MoveValue(10, 1, Record());
    StepSeconds(0.5f);
    float shown = anim.AnimValue();
    values.clear();
    anim.MoveValue(-10, 1, Record(), Util::Easing::quadIn);
    EXPECT_FLOAT_EQ(anim.StartValue, shown);
    EXPECT_FLOAT_EQ(values.at(0), shown);  // no jump back to 0
    // If the shown value was 5, the way to -10 is -15 long, and a quarter of it gives 5 - 3.75 =
    // 1.25.
    StepSeconds(0.5f);
    // Half-way in time is a quarter of the way with quadIn (within a frame).
    EXPECT_NEAR(anim.AnimValue(), shown + 0.25f * (-10 - shown), 0.5f);
    StepSeconds(0.6f);
    EXPECT_EQ(values.back(), -10.0f);
}

TEST_F(AnimatorTest, ValueAnimatorFirstCallToItsInitialValueStillCallsBack) {
    Util::ValueAnimator anim(host, 5);
    anim.MoveValue(5, 1, Record());
    EXPECT_EQ(values, std::vector<float>{5.0f});
    anim.MoveValue(5, 1, Record());  // not the first call any more
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(AnimatorTest, DestroyingAnAnimatorMidwayStopsIt) {
    auto anim = std::make_unique<Util::ValueAnimator>(host, 0);
    anim->MoveValue(10, 1, Record());
    StepFrames(5);
    size_t seen = values.size();
    anim.reset();
    StepSeconds(1);
    EXPECT_EQ(values.size(), seen);
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
}

TEST_F(AnimatorTest, MoveAnimatorMovesInWorldAndInParentCoordinates) {
    GameObject* parent = Make("parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* obj = Make("obj", parent->transform());
    obj->transform()->SetLocalPosition({0, 0, 0});

    Util::MoveAnimator world(host, obj);
    // OutBack overshoots its end before settling, so without the clamp z would pass 4 for some
    // frames. The check therefore runs after each frame and not just at the end.
    world.MovePos({10, 0, 4}, 0.5f, Util::Easing::OutBack);  // eased past the end, but clamped
    for (int i = 0; i < 40; ++i) {
        StepFrames(1);
        EXPECT_LE(obj->transform()->position().z, 4.0f + 1e-5f);
    }
    EXPECT_EQ(obj->transform()->position(), (Vector3{10, 0, 4}));

    Util::MoveAnimator local(host, obj->transform());
    // The object starts here at local (0, 0, 4), left by the world move. The parent stands at x =
    // 10, so local (0, 2, 0) ends as world (10, 2, 0).
    local.MoveLocalPos({0, 2, 0}, 0.5f);
    StepSeconds(0.25f);
    EXPECT_NEAR(obj->transform()->localPosition().y, 1.0f, 0.05f);
    StepSeconds(0.5f);
    EXPECT_EQ(obj->transform()->localPosition(), (Vector3{0, 2, 0}));
    EXPECT_EQ(obj->transform()->position(), (Vector3{10, 2, 0}));
}

TEST_F(AnimatorTest, MoveAnimatorIgnoresTheSameTargetAndQueuesANewOne) {
    GameObject* obj = Make("obj");
    Util::MoveAnimator anim(host, obj);
    anim.MovePos({4, 0, 0}, 0.5f);
    StepSeconds(0.25f);
    anim.MovePos({4, 0, 0}, 0.5f);  // the same end: nothing happens
    anim.MovePos({0, 0, 8}, 0.5f);  // queued behind the running move, which heads there too
    // This completes the first move's 0.5 s, after which EndPos must already name the queued
    // target.
    StepSeconds(0.25f);
    EXPECT_EQ(anim.EndPos, (Vector3{0, 0, 8}));
    StepSeconds(1);
    EXPECT_EQ(obj->transform()->position(), (Vector3{0, 0, 8}));
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
}

TEST_F(AnimatorTest, MoveAnimatorSurvivesItsTargetBeingDestroyed) {
    GameObject* obj = Make("obj");
    Util::MoveAnimator anim(host, obj);
    anim.MovePos({4, 0, 0}, 0.5f);
    StepFrames(3);
    // The run belongs to the host, which stays alive, so destroying the target does not end it by
    // itself. A later MovePos on the gone target must finish too and leave nothing running.
    Destroy(obj);
    StepSeconds(1);  // the run keeps going without touching the gone object
    anim.MovePos({8, 0, 0}, 0.5f);
    StepSeconds(1);
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
}

}  // namespace
