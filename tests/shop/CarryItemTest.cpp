/*
 * Flies a carried item between piles in a headless world and checks where it ends up, whose child
 * it is and what became of its callbacks. A move first makes the body kinematic, then travels,
 * calls its end callback and last of all hangs the item under its target. The tests step frames by
 * hand and look at the item in mid-flight, on landing, and after a flight is replaced, stopped or
 * destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/EffectManager.h"
#include "platform/Animator.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "shop/CarryItem.h"
#include "support/HeadlessWorld.h"

using namespace platform;
using MoveData = ShopObject::MoveData;

namespace {

// Moves its object 2 units a second along z, so a pile that carries it is no longer where it was
// when the item took off.
struct Walker : Component {
    Vector3 velocity{0, 0, 2};
    void Update() override { transform()->Translate(velocity * Time::deltaTime()); }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

std::string ParentName(Transform* t) { return t->parent() ? t->parent()->gameObject()->name : "(root)"; }

class CarryItemTest : public testing_support::HeadlessWorld {
  protected:
    // The effect stage is in place before any move, since a passed item hangs under it during the
    // flight. Only this item gets Init; others from MakeItem start without it.
    CarryItemTest() {
        effects = Make("effects")->AddComponent<EffectManager>();
        effects->EffectStage = Make("stage")->transform();
        item = MakeItem();
        item->Init();
    }

    // Wires the body, the model node and the animator by hand. The model is a child of its own, so
    // a tumble can turn it while the item's rotation stays as it is.
    CarryItem* MakeItem() {
        GameObject* o = Make("egg");
        auto* c = o->AddComponent<CarryItem>();
        c->ItemID = ItemID::EggGrean;
        c->rf.Body = o->AddComponent<Rigidbody>();
        c->rf.RotRoot = Make("model", o->transform())->transform();
        c->rf.Anim = o->AddComponent<Animator>();
        return c;
    }

    // A turned, scaled node, so that keeping the world placement is not the same as keeping the
    // local one.
    Transform* MakePile(const char* name, Vector3 pos) {
        Transform* t = Make(name)->transform();
        t->SetPosition(pos);
        t->SetRotation(Quaternion::Euler(0, 90, 0));
        t->SetLocalScale({2, 2, 2});
        return t;
    }

    // Gives up after 300 frames. A failed assertion here leaves only this helper, so the calling
    // test still runs its remaining lines.
    void StepUntilIdle() {
        for (int i = 0; i < 300 && item->IsMoving(); ++i) StepFrames(1);
        ASSERT_FALSE(item->IsMoving());
    }

    EffectManager* effects = nullptr;
    CarryItem* item = nullptr;
};

TEST_F(CarryItemTest, QueueMoveMakesKinematicThenMovesThenReparentsKeepingThePlace) {
    // The pile stands at x = 4 while the move ends at (2, 0, 1), so an item snapped to its new
    // parent would be told apart from one that kept its place.
    Transform* pile = MakePile("pile", {4, 0, 0});
    std::vector<std::string> seen;
    ASSERT_FALSE(item->rf.Body->isKinematic());
    item->QueueMove(pile, MoveData(item->transform(), {2, 0, 1}).OnEnd([&] {
        seen.push_back(std::string("end kinematic=") + (item->rf.Body->isKinematic() ? "1" : "0") +
                       " parent=" + ParentName(item->transform()));
    }));
    EXPECT_TRUE(item->rf.Body->isKinematic());  // the first step ran inside the call
    StepUntilIdle();
    // The callback still sees the item at the root, which shows that it runs before the
    // re-parenting.
    EXPECT_EQ(seen, std::vector<std::string>{"end kinematic=1 parent=(root)"});
    EXPECT_EQ(item->transform()->parent(), pile);
    ExpectNear(item->transform()->position(), {2, 0, 1});
}

TEST_F(CarryItemTest, SecondQueueMoveRunsTheStepsLeftFromTheFirstBeforeItsOwn) {
    Transform* a = MakePile("a", {4, 0, 0});
    Transform* b = MakePile("b", {-4, 0, 0});
    std::vector<std::string> seen;
    item->QueueMove(a, MoveData(item->transform(), {4, 0, 0}).OnEnd([&] { seen.push_back("end a"); }));
    StepFrames(5);
    Vector3 midFlight = item->transform()->position();
    item->QueueMove(b, MoveData(item->transform(), {-4, 0, 0}).OnEnd([&] {
        seen.push_back("end b parent=" + ParentName(item->transform()));
    }));
    // The interrupted flight's re-parent ran at once, where the item was.
    EXPECT_EQ(item->transform()->parent(), a);
    ExpectNear(item->transform()->position(), midFlight);
    StepUntilIdle();
    // "end a" is absent: cutting the first flight short drops its callback, although its
    // re-parenting is still carried out. That is why the second callback finds the item under a.
    EXPECT_EQ(seen, std::vector<std::string>{"end b parent=a"});
    EXPECT_EQ(item->transform()->parent(), b);
    ExpectNear(item->transform()->position(), {-4, 0, 0});
}

TEST_F(CarryItemTest, PassMoveHopsOntoAMovingPileAndTakesItsRotation) {
    Transform* pile = MakePile("pile", {3, 0, 0});
    pile->gameObject()->AddComponent<Walker>();
    // Tilts the model beforehand, so the check for an identity rotation at the end proves that the
    // hop straightened it.
    item->rf.RotRoot->SetLocalRotation(Quaternion::Euler(30, 0, 60));
    const Vector3 offset{0, 0.4f, 0};

    item->PassMove(pile, offset);
    EXPECT_EQ(item->transform()->parent(), effects->EffectStage.get());
    float peak = 0;
    for (int i = 0; i < 300 && item->IsMoving(); ++i) {
        StepFrames(1);
        peak = std::max(peak, item->transform()->position().y);
    }
    EXPECT_GT(peak, 1.0f);  // a jump of height 1 over a rising end
    EXPECT_EQ(item->transform()->parent(), pile);
    // Compared with where the pile is now, not where it was at take-off, so the flight must have
    // followed it. The offset is added in world axes and puts the item 0.4 above the pile.
    ExpectNear(item->transform()->position(), pile->position() + offset);
    EXPECT_NEAR(Quaternion::Angle(item->transform()->rotation(), pile->rotation()), 0, 0.1f);
    EXPECT_NEAR(Quaternion::Angle(item->rf.RotRoot->localRotation(), Quaternion::identity()), 0, 0.1f);
}

TEST_F(CarryItemTest, RollMoveSlidesFlatAndTumblesTheModel) {
    Transform* end = Make("end")->transform();
    end->SetPosition({0, 0, -3});
    end->SetRotation(Quaternion::Euler(0, 90, 0));
    item->RollMove(end, Vector3::zero());
    float highest = 0;
    for (int i = 0; i < 300 && item->IsMoving(); ++i) {
        StepFrames(1);
        highest = std::max(highest, item->transform()->position().y);
    }
    EXPECT_EQ(highest, 0.0f);
    ExpectNear(item->transform()->position(), {0, 0, -3});
    // The end node is turned by 90 degrees, but unlike a hop, a roll leaves the item's own
    // rotation alone.
    EXPECT_NEAR(Quaternion::Angle(item->transform()->rotation(), Quaternion::identity()), 0, 0.01f);
    // Travelling along z, it tumbles about the x axis only.
    Vector3 up = item->rf.RotRoot->localRotation() * Vector3::up();
    // More than 5 degrees shows that the model did turn. A turn about x alone keeps the up
    // vector's x at 0, while one about z would tip it sideways.
    EXPECT_GT(Quaternion::Angle(item->rf.RotRoot->localRotation(), Quaternion::identity()), 5.0f);
    EXPECT_NEAR(up.x, 0, 1e-3f);
}

TEST_F(CarryItemTest, GoingKinematicStopsTheRunningMove) {
    Transform* pile = MakePile("pile", {4, 0, 0});
    int ends = 0;
    item->QueueMove(pile, MoveData(item->transform(), {4, 0, 0}).OnEnd([&] { ++ends; }));
    StepFrames(5);
    // The body is already kinematic from the move, so what this call changes is the flight: it
    // stops where it is and its callback is never run.
    item->SetActiveRigidBody(false);
    Vector3 held = item->transform()->position();
    StepSeconds(1);
    EXPECT_EQ(ends, 0);
    ExpectNear(item->transform()->position(), held);
    EXPECT_TRUE(item->rf.Body->isKinematic());
    item->SetActiveRigidBody(true);
    EXPECT_TRUE(item->rf.Body->isSimulated());
}

TEST_F(CarryItemTest, WithoutEffectManagerItHangsAtTheSceneRootAndMayFlyBeforeInit) {
    // The manager's static instance is expected to be null only after the next frame has been
    // stepped.
    Destroy(effects->gameObject());
    StepFrames(1);
    ASSERT_EQ(EffectManager::Inst, nullptr);
    CarryItem* loose = MakeItem();
    Transform* holder = Make("holder")->transform();
    // Given a parent first, so that finding none after the pass shows the item was really
    // detached.
    loose->transform()->SetParent(holder);
    Transform* pile = MakePile("pile", {1, 0, 1});
    loose->PassMove(pile, Vector3::zero());
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    StepSeconds(1);
    EXPECT_EQ(loose->transform()->parent(), pile);
}

TEST_F(CarryItemTest, DestroyedMidFlightEndsQuietly) {
    Transform* pile = MakePile("pile", {4, 0, 0});
    int ends = 0;
    item->QueueMove(pile, MoveData(item->transform(), {4, 0, 0}).OnEnd([&] { ++ends; }));
    StepFrames(3);
    Destroy(item->gameObject());
    StepSeconds(1);
    EXPECT_EQ(ends, 0);
    // Neither the callback nor the re-parenting may run for a destroyed item, so the pile stays
    // without children.
    EXPECT_EQ(pile->childCount(), 0u);
}

TEST_F(CarryItemTest, PlayAnimPlaysTheNamedState) {
    item->PlayAnim("present_close");
    EXPECT_EQ(item->rf.Anim->currentState(), "present_close");
    item->rf.Anim = nullptr;
    item->PlayAnim("present_close");  // no player: nothing to do
}

}  // namespace
