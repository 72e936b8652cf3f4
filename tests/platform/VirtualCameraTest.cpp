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
        {"settling", kFrame, 0.3f, {3, 0, 4}},  {"settling again", kFrame, 0.3f, {3, 0, 4}},
        {"a longer step", 0.05f, 0.3f, {3, 0, 4}}, {"a softer damping", 0.05f, 0.8f, {3, 0, 4}},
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

}  // namespace
