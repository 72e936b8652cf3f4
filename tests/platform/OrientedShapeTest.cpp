/*
 * Checks that turned boxes and spheres meet by their real volumes, and that a shape kept between
 * reads stays correct. The fixture's helpers make one object with one collider each, boxes in
 * their parent's frame and balls in the world's. The first test asks each pair about its bounds
 * and its volumes separately, as the two answers may differ. The second reads the shapes, makes
 * one change, then copies the resulting placement onto a fresh object and compares the two shapes.
 */
#include <gtest/gtest.h>

#include "platform/Collider.h"
#include "support/HeadlessWorld.h"

using namespace platform;

namespace {

// Turned volumes, where their world-aligned bounds tell a different story than the volumes do.
class OrientedShapeTest : public testing_support::HeadlessWorld {
  protected:
    // Position and angles are local, so under a turned parent the box turns with it; without a
    // parent they are world values.
    BoxCollider* Box(Vector3 at, Vector3 size, Vector3 euler, Transform* parent = nullptr) {
        GameObject* o = Make("box", parent);
        o->transform()->SetLocalPosition(at);
        o->transform()->SetLocalEulerAngles(euler);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    SphereCollider* Ball(Vector3 at, float radius) {
        GameObject* o = Make("ball");
        o->transform()->SetPosition(at);
        auto* s = o->AddComponent<SphereCollider>();
        s->radius = radius;
        return s;
    }
};

TEST_F(OrientedShapeTest, TurnedBoxesMeetWhereTheyReallyAre) {
    // The converter's floors on the stage turned by 20 degrees: 1.4 wide, centres 2.4 apart.
    GameObject* stage = Make("stage");
    stage->transform()->SetLocalEulerAngles({0, 20, 0});
    Transform* st = stage->transform();
    // In the stage's frame this floor ends at x -0.5 (-1.2 + 0.7) and the other begins at 0.5,
    // leaving a gap of 1.0.
    BoxCollider* intake = Box({-1.2f, 0.2f, -1.8f}, {1.4f, 0.4f, 1.4f}, {}, st);
    BoxCollider* output = Box({1.2f, 0.2f, -1.8f}, {1.4f, 0.4f, 1.4f}, {}, st);
    // Takes x along the stage and gives a world point. At x 0 a ball of 0.35 is 0.5 from either
    // floor and misses by 0.15; at -0.2 it is 0.3 from the intake and touches.
    auto onStage = [&](float x) { return st->TransformPoint({x, 0.35f, -1.8f}); };
    GameObject* turned = Make("turned");
    turned->transform()->SetLocalEulerAngles({0, 30, 0});
    Transform* tt = turned->transform();

    struct Case {
        const char* name;
        Collider* a;
        Collider* b;
        bool boundsMeet, meet;
    };
    // A unit box turned 45 degrees has bounds reaching 0.707 along x and z, but its faces stay 0.5
    // from the centre along the diagonals. The ball at (0.75, 0.75) is 1.06 out on a diagonal, so
    // 0.56 from the face and beyond its radius of 0.3. The diamonds need centres within 1.0 on the
    // diagonal: 1.41 is apart, 0.85 meets. For the edges, one box reaches 0.707 along the pair's
    // x; the other starts at 0.793 when placed at 1.5, and at 0.593 when placed at 1.3.
    const Case cases[] = {
        // Spheres against a box turned 45 degrees: beyond its corner, and on its face.
        {"sphere past a corner", Ball({0.75f, 0, 0.75f}, 0.3f), Box({}, {1, 1, 1}, {0, 45, 0}), true, false},
        {"sphere on a face", Ball({0.95f, 0, 0}, 0.3f), Box({}, {1, 1, 1}, {0, 45, 0}), true, true},
        {"sphere inside", Ball({0.1f, 0, 0.1f}, 0.1f), Box({}, {1, 1, 1}, {0, 45, 0}), true, true},
        // A clerk (radius 0.35) halfway between the converter's floors touches neither of them.
        {"clerk in the gap, intake", Ball(onStage(0), 0.35f), intake, true, false},
        {"clerk in the gap, output", Ball(onStage(0), 0.35f), output, true, false},
        {"clerk at the intake's edge", Ball(onStage(-0.2f), 0.35f), intake, true, true},
        {"the floors themselves", intake, output, false, false},
        // Two squares turned 45 degrees, corner to corner along a diagonal: their bounds overlap.
        {"diamonds apart", Box({}, {1, 1, 1}, {0, 45, 0}), Box({1, 0, 1}, {1, 1, 1}, {0, 45, 0}), true,
         false},
        {"diamonds meeting", Box({}, {1, 1, 1}, {0, 45, 0}), Box({0.6f, 0, 0.6f}, {1, 1, 1}, {0, 45, 0}),
         true, true},
        // An upright edge against a level one, the pair turned: only the cross of the two edges
        // separates them.
        {"edges apart", Box({}, {1, 1, 1}, {0, 45, 0}, tt), Box({1.5f, 0, 0}, {1, 1, 1}, {0, 0, 45}, tt),
         true, false},
        {"edges crossing", Box({}, {1, 1, 1}, {0, 45, 0}, tt), Box({1.3f, 0, 0}, {1, 1, 1}, {0, 0, 45}, tt),
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a->WorldBounds().Intersects(c.b->WorldBounds()), c.boundsMeet);
        EXPECT_EQ(c.a->Overlaps(*c.b), c.meet);
        // Asked both ways round, as the answer must not depend on which volume is asked.
        EXPECT_EQ(c.b->Overlaps(*c.a), c.meet);
    }
}

// A volume's shape is kept in parts while its object only translates; whatever else changes must
// give the shape a volume made afresh in the same place has, to the bit.
TEST_F(OrientedShapeTest, AKeptShapeFollowsEveryChange) {
    struct Volumes {
        BoxCollider& box;
        SphereCollider& ball;
        Transform& parent;
        Transform& turned;
    };
    struct Case {
        const char* name;
        // A plain function pointer, so the changes capture nothing and reach the objects through
        // Volumes.
        void (*change)(Volumes& v);
    };
    // The last two cases differ in what survives the new parent: with false the local numbers stay
    // and the box moves in the world, with true the world placement stays and the local numbers
    // are worked out anew.
    const Case cases[] = {
        {"moved only",
         [](Volumes& v) {
             v.box.transform()->SetLocalPosition({3, 1, -2});
         }},
        {"centres",
         [](Volumes& v) {
             // Written without a call to Changed: the next Shape must still show it.
             v.box.center = v.ball.center = {0.5f, 0, 0.25f};
         }},
        {"sizes, told",
         [](Volumes& v) {
             v.box.size = {2, 0.5f, 1};
             v.ball.radius = 0.8f;
             v.box.Changed();
             v.ball.Changed();
         }},
        {"own scale",
         [](Volumes& v) {
             v.box.transform()->SetLocalScale({2, 1, 3});
         }},
        {"parent's scale",
         [](Volumes& v) {
             // The negative y mirrors as well as stretches: the box's centre, 1 above its object,
             // ends up 2 below it.
             v.parent.SetLocalScale({1, -2, 1});
         }},
        {"parent turned",
         [](Volumes& v) {
             v.parent.SetLocalEulerAngles({0, 75, 10});
         }},
        {"reparented", [](Volumes& v) { v.box.transform()->SetParent(&v.turned, false); }},
        {"reparented, staying", [](Volumes& v) { v.box.transform()->SetParent(&v.turned, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = Make("parent");
        parent->transform()->SetLocalEulerAngles({0, 30, 0});
        GameObject* turned = Make("turned");
        turned->transform()->SetLocalPosition({1, 0, 4});
        turned->transform()->SetLocalEulerAngles({20, -40, 0});
        BoxCollider* box = Box({1, 0, 0}, {1, 2, 1}, {0, 15, 0}, parent->transform());
        box->center = {0, 1, 0};
        auto* ball = box->gameObject()->AddComponent<SphereCollider>();
        ball->center = {0.25f, 0, 1};
        (void)box->Shape(), (void)ball->Shape();
        // The reads on both sides of this move matter: the first gives the volumes a shape to
        // keep, the second reuses it after a translation. Without them the change would meet no
        // kept shape and the comparison would prove little.
        box->transform()->SetLocalPosition({1.5f, 0, 0.5f});  // translated: the parts are kept
        (void)box->Shape(), (void)ball->Shape();
        Volumes v{*box, *ball, *parent->transform(), *turned->transform()};
        c.change(v);

        // Read after the change, so the fresh box gets whatever parent and local numbers the
        // change left.
        const Transform* t = box->transform();
        BoxCollider* fresh = Box(t->localPosition(), box->size, {}, t->parent());
        // The rotation is copied as it is; going through Euler angles could round it and spoil a
        // comparison to the bit.
        fresh->transform()->SetLocalRotation(t->localRotation());
        fresh->transform()->SetLocalScale(t->localScale());
        fresh->center = box->center;
        auto* freshBall = fresh->gameObject()->AddComponent<SphereCollider>();
        freshBall->center = ball->center;
        freshBall->radius = ball->radius;
        const WorldShape& a = box->Shape();
        const WorldShape& b = fresh->Shape();
        // A tolerance would let through a kept part that is only slightly out of date.
        EXPECT_TRUE(BitIdentical(a.centre, b.centre));
        EXPECT_TRUE(BitIdentical(a.half, b.half));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(BitIdentical(a.axis[i], b.axis[i])) << i;
        EXPECT_TRUE(BitIdentical(a.bounds.min, b.bounds.min));
        EXPECT_TRUE(BitIdentical(a.bounds.max, b.bounds.max));
        const WorldShape& sa = ball->Shape();
        const WorldShape& sb = freshBall->Shape();
        EXPECT_TRUE(BitIdentical(sa.centre, sb.centre));
        EXPECT_TRUE(BitIdentical(sa.radius, sb.radius));
        EXPECT_TRUE(BitIdentical(sa.bounds.min, sb.bounds.min));
    }
}

}  // namespace
