/*
 * Sends pointer events through the touch controller and checks how the avatar walks, faces and
 * acts. A drag becomes a stick vector, which Player corrects by the camera angle and uses for both
 * motion and the model's facing. Lifting the finger, or a sale announced through Game's
 * OnAccountEnd, makes the human act on the areas it has entered. Input is queued and taken in on a
 * frame, so every event has to be followed by a step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/UtilAngle.h"
#include "platform/Input.h"
#include "shop/HumanFixture.h"
#include "shop/Player.h"
#include "shop/ShopBalloon.h"
#include "shop/TouchController.h"

using namespace shop_test;
using platform::Input;
using platform::TouchPhase;
using platform::Vector2;
using platform::Vector3;

namespace {

class PlayerTouchTest : public HumanFixture {
  protected:
    PlayerTouchTest() {
        Input::SetScreenSize(1080, 1920);
        touch = Make("touch")->AddComponent<TouchController>();
        stage = Make("stage");
        // The stage is turned by 20 degrees, so the tests fail if the player mixes up stage and
        // world directions.
        stage->transform()->SetLocalEulerAngles({0, 20, 0});
        camRoot = Make("camera", stage->transform());

        platform::GameObject* body = Make("avatar", stage->transform());
        body->transform()->SetPosition({0, 0.5f, 0});
        body->AddComponent<platform::SphereCollider>()->radius = 0.3f;
        body->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
        human = body->AddComponent<Human>();
        human->rf.ModelRoot = Make("model", body->transform())->transform();
        player = body->AddComponent<Player>();
        // The links and the speed are in place before Init, so the player is complete when it sets
        // itself up.
        player->_human = human;
        player->CameraRootTr = camRoot->transform();
        player->MoveSpeed = 100;
        player->Init();
    }
    // One pointer event, then one frame.
    void Pointer(TouchPhase phase, Vector2 at) {
        Input::QueuePointer(phase, at);
        StepFrames(1);
    }
    Vector3 Pos() const { return human->transform()->position(); }
    // Brings the Euler angle into a signed range, so that a yaw reported as 340 compares equal to
    // -20.
    float ModelYaw() const { return Util::NormalizeAngle(human->rf.ModelRoot->localEulerAngles().y, false); }

    TouchController* touch = nullptr;
    platform::GameObject* stage = nullptr;
    platform::GameObject* camRoot = nullptr;
    Human* human = nullptr;
    Player* player = nullptr;
};

TEST_F(PlayerTouchTest, StickCentreTrailsTheFingerAtTheRadius) {
    std::vector<TouchInfo> moves;
    touch->OnTouchMove.Add([&](const TouchInfo& e) { moves.push_back(e); });
    Pointer(TouchPhase::Began, {500, 800});
    Pointer(TouchPhase::Moved, {600, 800});
    ASSERT_FALSE(moves.empty());
    const TouchInfo& e = moves.back();
    EXPECT_FLOAT_EQ(e.ClampLength, 54);
    // The finger is 100 pixels from the start but the radius is 54, so the centre is dragged along
    // to 600 - 54 = 546. StartPos keeps the original touch point.
    EXPECT_NEAR(e.StartModPos.x, 546, 1e-3);
    EXPECT_FLOAT_EQ(e.StartPos.x, 500);
    const Vector3 d = (e.LastPos - e.StartModPos) * e.ToScreenRatio;
    // The 54 pixels between centre and finger scale to 0.05, the largest deflection the stick
    // gives.
    EXPECT_NEAR(d.x, 0.05f, 1e-6);
    EXPECT_NEAR(d.y, 0, 1e-6);
}

TEST_F(PlayerTouchTest, ModelFacesTheDragCorrectedForTheTurnedStage) {
    EXPECT_FLOAT_EQ(player->CamAngle(), -20);
    EXPECT_NEAR(Util::NormalizeAngle(camRoot->transform()->localEulerAngles().y, false), -20, 1e-3);
    struct Case {
        const char* name;
        Vector2 drag;
        float yaw;
    };
    // Each expected yaw is the drag direction less the 20 degrees of the stage: 0 becomes -20, 90
    // becomes 70 and 180 becomes 160.
    for (Case c : {Case{"up", {0, 100}, -20}, Case{"right", {100, 0}, 70}, Case{"down", {0, -100}, 160}}) {
        SCOPED_TRACE(c.name);
        Pointer(TouchPhase::Began, {540, 960});
        Pointer(TouchPhase::Moved, {540 + c.drag.x, 960 + c.drag.y});
        EXPECT_NEAR(ModelYaw(), c.yaw, 1e-2);
        // Ends the touch so that the next case starts with a fresh stick centre.
        Pointer(TouchPhase::Ended, {540 + c.drag.x, 960 + c.drag.y});
    }
}

TEST_F(PlayerTouchTest, HeldFingerKeepsWalkingAndLiftingStopsAndActs) {
    StorageBase generator(12);
    Fill(generator, 5);
    MakeArea(Detail(ColliderID::Generator, TriggerType::undefined, ItemID::Meat, nullptr, &generator),
             {4, 0.5f, 0});

    Pointer(TouchPhase::Began, {540, 960});
    Pointer(TouchPhase::Moved, {740, 960});  // full deflection to the right
    const Vector3 from = Pos();
    StepSeconds(0.8f);  // the finger rests: stationary touches keep the last vector
    const Vector3 walked = Pos() - from;
    // 100 x 0.05 is 5 units a second, so 0.8 s covers 4 units and brings the avatar to the middle
    // of the area at x 4.
    EXPECT_NEAR(walked.x, 5 * 0.8f, 0.15f) << "full deflection walks MoveSpeed x 0.05 units a second";
    // The stage is turned, yet a drag to the right moves purely along world x: the camera
    // correction cancels the turn.
    EXPECT_NEAR(walked.z, 0, 1e-4);
    EXPECT_TRUE(human->IsManipulateMove);
    EXPECT_EQ(human->Storage->Count(), 0) << "an ordinary area waits for the finger to lift";

    Pointer(TouchPhase::Ended, {740, 960});
    const Vector3 stopped = Pos();
    StepSeconds(0.6f);
    EXPECT_EQ(Pos(), stopped);
    EXPECT_FALSE(human->IsManipulateMove);
    EXPECT_EQ(human->Storage->Count(), 1) << "lifting acts on the areas entered";
}

TEST_F(PlayerTouchTest, TapWithoutDragDoesNotMoveButStillActs) {
    StorageBase generator(12);
    Fill(generator, 5);
    MakeArea(Detail(ColliderID::Generator, TriggerType::undefined, ItemID::Meat, nullptr, &generator),
             {0, 0.5f, 0});
    // The contact must exist before the tap, because lifting acts only on areas already entered.
    StepFrames(2);
    const Vector3 at = Pos();
    Pointer(TouchPhase::Began, {300, 300});
    Pointer(TouchPhase::Ended, {300, 300});
    StepSeconds(0.6f);
    EXPECT_EQ(Pos(), at);
    EXPECT_EQ(human->Storage->Count(), 1);
}

TEST_F(PlayerTouchTest, ASaleMakesTheAvatarActOnAreasEnteredSinceItsLastCheck) {
    StorageBase generator(12);
    Fill(generator, 5);
    MakeArea(Detail(ColliderID::Generator, TriggerType::undefined, ItemID::Meat, nullptr, &generator),
             {0, 0.5f, 0});
    StepFrames(2);
    // The sale plays the part of lifting the finger here, with no touch at all.
    Game::Inst()->OnAccountEnd.Invoke();  // a sale at the register
    StepSeconds(0.6f);
    EXPECT_EQ(human->Storage->Count(), 1);
    Game::Inst()->OnAccountEnd.Invoke();
    // The first action still holds its one token. A second sale must not start another beside it,
    // or the avatar would take items twice as fast.
    EXPECT_EQ(human->TokenCount(), 1u) << "nothing entered since the last check: no second action";
}

TEST_F(PlayerTouchTest, BalloonShowsMaxWhenHandsAreFull) {
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_unique<PlainItem>());
        human->Storage->TryReceiveRequest(items.back().get());
    }
    auto* balloon = human->gameObject()->AddComponent<ShopBalloon>();
    human->_balloon = balloon;
    // The storage was filled before the balloon was attached, so the event is raised by hand to
    // make the avatar refresh its text.
    human->Storage->OnReceive().Invoke(items.back().get());
    EXPECT_EQ(balloon->Text(), "MAX");
    CarriedPtr out;
    // Two of three places are now taken, so supplying an item has to clear the notice as well.
    human->Storage->TrySupplyRequest(out, 1);
    EXPECT_EQ(balloon->Text(), "");
}

}  // namespace
