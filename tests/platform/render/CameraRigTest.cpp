/*
 * Pins which camera wins when several are switched on, how the rig blends from one winner to the
 * next, and where a followed target lands in the picture. Cameras are objects of a headless world,
 * while the rig moves only when a test calls Update with a step of its own choosing. Where both
 * run, the engine steps first, so the rig reads a camera that has already moved for that frame.
 */
#include "platform/CameraRig.h"

#include <gtest/gtest.h>

#include "platform/render/Canvas2D.h"
#include "platform/render/RenderFrame.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::CameraRig;
using platform::Vector2;
using platform::Vector3;
using platform::VirtualCamera;

class CameraRigTest : public testing_support::HeadlessWorld {
  protected:
    // The object is switched off before the component goes on, so a camera made inactive does not
    // count as switched on until a test activates it.
    VirtualCamera* Camera(const char* name, Vector3 at, bool active = true) {
        platform::GameObject* o = Make(name);
        o->transform()->SetPosition(at);
        o->SetActive(active);
        auto* c = o->AddComponent<VirtualCamera>();
        c->Damping = 0;
        return c;
    }
    // gtest builds a new fixture for each test, so each starts with a rig that has shown no camera
    // yet.
    CameraRig rig;
};

TEST_F(CameraRigTest, TheLastCameraSwitchedOnWinsUnlessAnotherRanksHigher) {
    VirtualCamera* play = Camera("play", {0, 10, -10});
    VirtualCamera* skin = Camera("skin", {0, 2, -4}, false);
    EXPECT_EQ(CameraRig::Winner(), play);
    skin->gameObject()->SetActive(true);
    EXPECT_EQ(CameraRig::Winner(), skin);
    // Off and on again makes this camera the latest one, which is what decides between equal
    // priorities.
    play->gameObject()->SetActive(false);
    play->gameObject()->SetActive(true);
    EXPECT_EQ(CameraRig::Winner(), play);
    skin->Priority = 20;
    EXPECT_EQ(CameraRig::Winner(), skin);
    engine.Destroy(skin->gameObject());
    StepFrames(1);
    EXPECT_EQ(CameraRig::Winner(), play);
}

TEST_F(CameraRigTest, ASwitchBlendsWithEaseInOutAndAZeroBlendCuts) {
    VirtualCamera* a = Camera("a", {0, 10, 0});
    VirtualCamera* b = Camera("b", {10, 10, 0}, false);
    a->Lens.OrthographicSize = 8;
    b->Lens.OrthographicSize = 2;
    rig.SetDefaultBlend(1);
    rig.Update(0.016f);
    EXPECT_EQ(rig.State().Position, (Vector3{0, 10, 0}));  // the first camera is a cut

    b->gameObject()->SetActive(true);
    a->gameObject()->SetActive(false);
    // A zero step starts the blend without using up its time, so the steps below add up to exactly
    // its one second.
    rig.Update(0);
    EXPECT_TRUE(rig.IsBlending());
    rig.Update(0.25f);
    const float quarter = rig.State().Position.x;
    EXPECT_GT(quarter, 0);
    EXPECT_LT(quarter, 2.5f);  // eased in: slower than linear at first
    rig.Update(0.25f);
    // Half the time is half the way, as the ease is symmetric: x is (0 + 10) / 2 = 5 and the size
    // (8 + 2) / 2 = 5.
    EXPECT_NEAR(rig.State().Position.x, 5, 1e-3f);
    EXPECT_NEAR(rig.State().Lens.OrthographicSize, 5, 1e-3f);
    rig.Update(0.5f);
    EXPECT_FALSE(rig.IsBlending());
    EXPECT_NEAR(rig.State().Position.x, 10, 1e-4f);

    rig.SetDefaultBlend(0);
    a->gameObject()->SetActive(true);
    b->gameObject()->SetActive(false);
    rig.Update(0.016f);
    EXPECT_EQ(rig.State().Position, (Vector3{0, 10, 0}));
}

TEST_F(CameraRigTest, TheFollowCameraKeepsItsTargetInTheMiddleOfThePicture) {
    // A rig root turned like the shop's, a target walking about below it.
    platform::GameObject* root = Make("root");
    root->transform()->SetEulerAngles({0, -20, 0});
    platform::GameObject* target = Make("avatar");
    platform::GameObject* camObj = Make("cam", root->transform());
    auto* cam = camObj->AddComponent<VirtualCamera>();
    cam->Follow = target->transform();
    cam->LookAt = target->transform();
    cam->FollowOffset = {0, 14, -14};
    cam->Damping = 0.3f;
    cam->Lens.OrthographicSize = 9;

    platform::Canvas2D canvas;
    platform::RenderFrame frame(canvas);
    for (Vector3 at : {Vector3{0, 0, 0}, Vector3{4, 0, 6}, Vector3{-3, 0, -8}}) {
        target->transform()->SetPosition(at);
        // Damping leaves exp(-kFrame * 3 / 0.3) of the gap after each frame, so the camera needs
        // many frames to come within 0.01 of its place.
        for (int i = 0; i < 180; ++i) {
            StepFrames(1);
            rig.Update(kFrame);
        }
        // The offset is taken in the root's frame: the camera sits behind the target along the
        // root's turned axes.
        const Vector3 expected = at + root->transform()->rotation() * Vector3{0, 14, -14};
        EXPECT_LT(Vector3::Distance(rig.State().Position, expected), 0.01f);
        // The 9:16 aspect matches the 1080 by 1920 canvas, whose middle is (540, 960).
        frame.Begin(rig.Projection(9.0f / 16.0f) * rig.View(), 1080, 1920);
        Vector2 p;
        ASSERT_TRUE(frame.WorldToCanvas(at, p));
        EXPECT_NEAR(p.x, 540, 1);
        EXPECT_NEAR(p.y, 960, 1);
        // Ahead of the target (further along +z) is higher on the picture.
        Vector2 ahead;
        ASSERT_TRUE(frame.WorldToCanvas(at + root->transform()->rotation() * Vector3{0, 0, 2}, ahead));
        EXPECT_GT(ahead.y, p.y + 50);
    }
}

}  // namespace
