#include "platform/VirtualCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/HeadlessWorld.h"

namespace {

using platform::Quaternion;
using platform::Transform;
using platform::Vector3;
using platform::VirtualCamera;

class VirtualCameraTest : public testing_support::HeadlessWorld {};

// The camera eases towards its target by a factor of the frame's step and its damping, and looks
// at its target. Frame after frame with the same step it eases by the same factor; a new step, a
// new damping or a target that moves must each be taken at once, as if worked out afresh.
TEST_F(VirtualCameraTest, TheEaseAndTheLookFollowEveryChangeOfTheirInputs) {
    Transform* target = Make("target")->transform();
    target->SetPosition({3, 0, 4});
    auto* cam = Make("cam")->AddComponent<VirtualCamera>();
    cam->Follow = target;
    cam->LookAt = target;
    cam->FollowOffset = {0, 10, -10};
    cam->Damping = 0.3f;
    Transform* t = cam->transform();
    StepFrames(1);  // the first frame places it

    const struct Step {
        const char* name;
        float dt, damping;
        Vector3 targetAt;
    } steps[] = {
        {"settling", kFrame, 0.3f, {3, 0, 4}},         {"settling again", kFrame, 0.3f, {3, 0, 4}},
        {"a longer step", 0.05f, 0.3f, {3, 0, 4}},     {"a softer damping", 0.05f, 0.8f, {3, 0, 4}},
        {"the target moved", 0.05f, 0.8f, {-2, 0, 1}}, {"back to the usual step", kFrame, 0.3f, {-2, 0, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        cam->Damping = s.damping;
        target->SetPosition(s.targetAt);
        const Vector3 want = s.targetAt + cam->FollowOffset;
        const float k = 1.0f - std::exp(-s.dt * 3.0f / s.damping);
        const Vector3 at = Vector3::LerpUnclamped(t->position(), want, k);
        engine.Tick(s.dt);
        EXPECT_EQ(t->position(), at);
        EXPECT_EQ(t->rotation(), Quaternion::LookRotation(s.targetAt - at).normalized());
    }
}

// A camera settled behind a still target keeps still without working its step out again; any
// change of what the step reads must move it at once, by the same sums as a fresh step.
TEST_F(VirtualCameraTest, ASettledCameraFollowsEveryChangeOfWhatItReads) {
    Transform* rig = Make("rig")->transform();
    rig->SetPosition({1, 0, 2});
    rig->SetEulerAngles({0, 30, 0});
    Transform* target = Make("target")->transform();
    target->SetPosition({3, 0, 4});
    auto* cam = Make("cam", rig)->AddComponent<VirtualCamera>();
    cam->Follow = target;
    cam->LookAt = target;
    cam->FollowOffset = {0, 10, -10};
    cam->Damping = 0.05f;
    Transform* t = cam->transform();

    const struct Change {
        const char* name;
        void (*apply)(Transform* rig, Transform* target, Transform* cam, VirtualCamera* vc);
    } changes[] = {
        {"the target moved",
         [](Transform*, Transform* tg, Transform*, VirtualCamera*) {
             tg->SetPosition({-2, 0, 1});
         }},
        {"the rig turned",
         [](Transform* r, Transform*, Transform*, VirtualCamera*) {
             r->SetEulerAngles({0, -45, 0});
         }},
        {"the rig moved",
         [](Transform* r, Transform*, Transform*, VirtualCamera*) {
             r->SetPosition({0, 1, 0});
         }},
        {"the camera was moved",
         [](Transform*, Transform*, Transform* c, VirtualCamera*) {
             c->SetPosition({9, 9, 9});
         }},
        {"the camera was turned",
         [](Transform*, Transform*, Transform* c, VirtualCamera*) {
             c->SetEulerAngles({0, 90, 0});
         }},
        {"a new offset",
         [](Transform*, Transform*, Transform*, VirtualCamera* v) {
             v->FollowOffset = {0, 8, -12};
         }},
        {"a new look offset",
         [](Transform*, Transform*, Transform*, VirtualCamera* v) {
             v->LookAtOffset = {0, 2, 0};
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        StepFrames(600);  // settles to the bit
        const Vector3 settledAt = t->position();
        const Quaternion settledTurn = t->localRotation();
        StepFrames(1);
        ASSERT_EQ(t->position(), settledAt);
        ASSERT_EQ(t->localRotation(), settledTurn);

        c.apply(rig, target, t, cam);
        const Vector3 want = target->position() + rig->rotation() * cam->FollowOffset;
        const float k = 1.0f - std::exp(-kFrame * 3.0f / cam->Damping);
        const Vector3 at = Vector3::LerpUnclamped(t->position(), want, k);
        const Vector3 dir = target->position() + cam->LookAtOffset - at;
        StepFrames(1);
        // Below a turned rig the position goes through its frame and back: near, not equal.
        EXPECT_LT((t->position() - at).magnitude(), 1e-4f);
        EXPECT_GT(std::abs(Quaternion::Dot(t->rotation(), Quaternion::LookRotation(dir))), 0.99999f);
    }
}

}  // namespace
