/*
 * Checks how ShopObject carries an item to its destination. A MoveData describes the flight and is
 * run in one of two ways: through the host's coroutines, stepping real frames, or as a
 * CalcedMoveData whose PosFunc and Frame are called by hand with a progress ratio from 0 to 1. The
 * first way covers timing, the end callback and nodes destroyed in flight; the second checks exact
 * positions and rotations without a clock.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Log.h"
#include "platform/Time.h"
#include "shop/ShopBalloon.h"
#include "shop/ShopObject.h"
#include "support/HeadlessWorld.h"

using namespace platform;
using MoveData = ShopObject::MoveData;
using CalcedMoveData = ShopObject::CalcedMoveData;

namespace {

struct Walker : Component {
    Vector3 velocity{0, 0, 3};
    void Update() override { transform()->Translate(velocity * Time::deltaTime()); }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Sets the flag only once the awaited move has finished, which lets a test tell the caller
// resuming apart from the OnEnd callback. The data is taken by value so that it lives in the
// coroutine frame, while the flag must outlive the coroutine.
Co AwaitMove(MoveData data, bool* after) {
    co_await ShopObject::MoveAsync(std::move(data));
    *after = true;
}

class MoveDataTest : public testing_support::HeadlessWorld {
  protected:
    // Both nodes are made by member initialisers, which run after the base has set up its world,
    // so each test gets a fresh pair.
    ShopObject* host = Make("host")->AddComponent<ShopObject>();
    Transform* item = Make("item")->transform();
};

TEST_F(MoveDataTest, JumpArcPeaksHalfwayAndLandsOnTheEnd) {
    CalcedMoveData move(MoveData(item, {2, 0, 0}).AddJump(1));
    ExpectNear(move.PosFunc(0), {0, 0, 0});
    // Halfway along a two-unit path x is 1, and the whole jump height of 1 is added to y.
    ExpectNear(move.PosFunc(0.5f), {1, 1, 0});
    ExpectNear(move.PosFunc(1), {2, 0, 0});

    int ends = 0;
    host->Move(MoveData(item, {2, 0, 0}).AddJump(1).OnEnd([&] { ++ends; }));
    float peak = 0;
    // The loop stops at the landing, with 60 frames as a guard against a move that never ends. The
    // peak is sampled once per frame and can miss the exact top, hence the looser tolerance below.
    for (int i = 0; i < 60 && ends == 0; ++i) {
        StepFrames(1);
        peak = std::max(peak, item->position().y);
    }
    EXPECT_EQ(ends, 1);
    ExpectNear(item->position(), {2, 0, 0});
    EXPECT_NEAR(peak, 1.0f, 0.01f);
}

TEST_F(MoveDataTest, DefaultsToTheActionInterval) {
    MoveData data(item);
    EXPECT_FLOAT_EQ(data.Duration, ShopObject::ActionInterval());
    EXPECT_EQ(data.End, Vector3::zero());
    EXPECT_FALSE(data.EndTr);
    EXPECT_EQ(data.JumpHeight, 0);
}

TEST_F(MoveDataTest, FollowedEndThatWalksAwayIsWhereTheItemLands) {
    Walker* target = Make("target")->AddComponent<Walker>();
    Vector3 startOfTarget = target->transform()->position();
    Vector3 landedAt, targetAtEnd;
    int ends = 0;
    // Both positions are taken inside the callback because the target keeps walking for the rest
    // of the second; compared later, they would no longer match.
    host->Move(MoveData(item, target->transform(), {0, 0.5f, 0}).OnEnd([&] {
        ++ends;
        landedAt = item->position();
        targetAtEnd = target->transform()->position();
    }));
    StepSeconds(1);
    ASSERT_EQ(ends, 1);
    EXPECT_GT(Vector3::Distance(targetAtEnd, startOfTarget), 1.0f);
    ExpectNear(landedAt, targetAtEnd + Vector3(0, 0.5f, 0));
}

TEST_F(MoveDataTest, FollowedEndThatIsDestroyedKeepsTheFlightOnItsLastPlace) {
    Walker* target = Make("target")->AddComponent<Walker>();
    target->transform()->SetPosition({5, 0, 0});
    int ends = 0;
    host->Move(MoveData(item, target->transform(), Vector3::zero()).OnEnd([&] { ++ends; }));
    StepFrames(10);
    // The place must be read before the target is destroyed. After ten frames the walker has left
    // its starting point at (5, 0, 0), so landing there would fail the check.
    Vector3 lastSeen = target->transform()->position();
    Destroy(target->gameObject());
    StepSeconds(1);
    EXPECT_EQ(ends, 1);
    ExpectNear(item->position(), lastSeen);
}

TEST_F(MoveDataTest, ZeroOrNegativeDurationJumpsToTheEndAndEndsOnce) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        // Back to the start on each pass, or the second duration would pass on the position left
        // by the first.
        item->SetPosition(Vector3::zero());
        int ends = 0;
        bool after = false;
        host->StartCoroutine(AwaitMove(
            MoveData(item, {3, 0, 1}).AddJump(2).SetDuration(duration).OnEnd([&] { ++ends; }), &after));
        // All inside the start call.
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(after);
        ExpectNear(item->position(), {3, 0, 1});
        StepFrames(5);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(MoveDataTest, NearZeroOffsetIsStoredAsZero) {
    Transform* end = Make("end")->transform();
    struct Case {
        Vector3 offset;
        bool kept;
    };
    // The cases lie on both sides of the cutoff: the longest offset expected to become zero is
    // about 1.7e-6, with all three axes set, and the shortest one kept is 1e-4.
    for (Case c : {Case{{0, 1e-6f, 0}, false}, Case{{1e-6f, 1e-6f, 1e-6f}, false}, Case{{0, 1e-4f, 0}, true},
                   Case{{0, 1, 0}, true}}) {
        MoveData data(item, end, c.offset);
        EXPECT_EQ(data.posOffset, c.kept ? c.offset : Vector3::zero()) << c.offset.y;
    }
}

TEST_F(MoveDataTest, MovingNodeDestroyedMidFlightLogsAndStops) {
    int ends = 0;
    bool after = false;
    host->StartCoroutine(AwaitMove(MoveData(item, {4, 0, 0}).AddJump(1).OnEnd([&] { ++ends; }), &after));
    StepFrames(5);
    Destroy(item->gameObject());
    StepFrames(2);
    EXPECT_TRUE(after);  // the caller goes on at once instead of waiting out the duration
    StepSeconds(1);
    EXPECT_EQ(ends, 0);
    int lines = 0;
    // Each matching line adds one, so the total also shows that the extra second of stepping did
    // not log the loss again.
    for (const LogLine& l : Debug::Captured()) lines += l.text == "moveObjTr item";
    EXPECT_EQ(lines, 1);
}

TEST_F(MoveDataTest, RollTiltsTenDegreesPerFrameTowardTheTravel) {
    Transform* model = Make("model", item)->transform();
    CalcedMoveData move(MoveData(item, {2, 0, 0}).SetRoll(model));
    // The tilt grows by a fixed step per call whatever the ratio is: three calls at 10 degrees
    // give 30. The model's up vector then has x = sin 30 = 0.5, above the 0.4 checked below.
    for (float r : {0.0f, 0.25f, 0.5f}) move.Frame(r);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), model->localRotation()), 30.0f, 0.01f);
    // The model's top leans toward +x, the way it travels.
    Vector3 up = model->localRotation() * Vector3::up();
    EXPECT_GT(up.x, 0.4f);
    EXPECT_NEAR(up.z, 0, 1e-4f);
}

TEST_F(MoveDataTest, StraightensTheModelAndTurnsTowardTheEnd) {
    Transform* model = Make("model", item)->transform();
    // The model starts 80 degrees off, so it should be at 40 when the ratio is 0.5 and upright at
    // 1. Meanwhile the item itself turns toward the end node's 90 degree yaw, which is a separate
    // rotation from the model's local one.
    model->SetLocalRotation(Quaternion::Euler(0, 0, 80));
    Transform* end = Make("end")->transform();
    end->SetPosition({0, 0, 3});
    end->SetRotation(Quaternion::Euler(0, 90, 0));
    CalcedMoveData move(MoveData(item, end, Vector3::zero()).ModModelRot(model).SetEndRot());
    move.Frame(0);
    move.Frame(0.5f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), model->localRotation()), 40.0f, 1.0f);
    EXPECT_GT(Quaternion::Angle(Quaternion::identity(), item->rotation()), 1.0f);
    move.Frame(1);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), model->localRotation()), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(end->rotation(), item->rotation()), 0.0f, 0.05f);
}

// A model straight at the start stays straight without being touched, and one tilted from
// elsewhere during the flight is straightened again at the next frame, as the blend would.
TEST_F(MoveDataTest, AStraightModelIsHeldStraightThroughTheFlight) {
    Transform* model = Make("model", item)->transform();
    CalcedMoveData move(MoveData(item, {2, 0, 0}).ModModelRot(model));
    move.Frame(0);
    move.Frame(0.25f);
    EXPECT_EQ(model->localRotation(), Quaternion::identity());
    model->SetLocalRotation(Quaternion::Euler(0, 0, 30));
    move.Frame(0.5f);
    EXPECT_EQ(model->localRotation(), Quaternion::identity());
    move.Frame(1);
    EXPECT_EQ(model->localRotation(), Quaternion::identity());
}

TEST_F(MoveDataTest, UpdateBalloonSetsOnlyWhatIsGiven) {
    host->UpdateBalloon("coin", "1");  // no balloon: nothing happens
    ShopBalloon* balloon = Make("balloon", host->transform())->AddComponent<ShopBalloon>();
    host->_balloon = balloon;
    host->UpdateBalloon("egg", "3");
    // A std::nullopt leaves its field alone, so the egg sprite survives this call, and the text
    // set here survives the later one that changes only the sprite.
    host->UpdateBalloon(std::nullopt, "");
    EXPECT_EQ(balloon->Sprite(), "egg");
    EXPECT_EQ(balloon->Text(), "");
    host->UpdateBalloon("meat", std::nullopt);
    EXPECT_EQ(balloon->Sprite(), "meat");
    EXPECT_EQ(balloon->Text(), "");
    host->SetBalloonActive(false);
    EXPECT_FALSE(balloon->gameObject()->activeSelf());
}

}  // namespace
