#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"
#include "support/HeadlessWorld.h"

using namespace platform;

namespace {

struct ContactLog : Component {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider* other) override {
        log->push_back(gameObject()->name + "+" + other->gameObject()->name);
    }
    void OnTriggerExit(Collider* other) override {
        log->push_back(gameObject()->name + "-" + other->gameObject()->name);
    }
};

class PhysicsWorldTest : public testing_support::HeadlessWorld {
  protected:
    PhysicsWorldTest() { engine.SetPhysics(&world); }
    ~PhysicsWorldTest() override {
        engine.DestroyAll();
        engine.SetPhysics(nullptr);
    }
    GameObject* Area(const char* name, Vector3 at) {
        GameObject* o = Make(name);
        o->transform()->SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 1, 2};
        o->AddComponent<ContactLog>()->log = &log;
        return o;
    }
    GameObject* Walker(const char* name, Vector3 at, bool withBody = true) {
        GameObject* o = Make(name);
        o->transform()->SetPosition(at);
        o->AddComponent<SphereCollider>()->radius = 0.3f;
        if (withBody) o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        o->AddComponent<ContactLog>()->log = &log;
        return o;
    }
    // A 2×1×2 table at the origin with a small egg that has fallen onto it and gone to sleep.
    struct Resting {
        GameObject* table;
        BoxCollider* top;
        GameObject* egg;
        Rigidbody* body;
    };
    Resting EggAsleepOnTable() {
        GameObject* table = Make("table");
        table->transform()->SetPosition({0, 0.5f, 0});
        auto* top = table->AddComponent<BoxCollider>();
        top->size = {2, 1, 2};
        GameObject* egg = Make("egg");
        egg->transform()->SetPosition({0, 1.5f, 0});
        egg->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
        auto* body = egg->AddComponent<Rigidbody>();
        StepSeconds(1);
        return {table, top, egg, body};
    }
    PhysicsWorld world;
    std::vector<std::string> log;
};

TEST_F(PhysicsWorldTest, EnterAndExitOncePerContactOnBothSides) {
    Area("area", {0, 0.5f, 0});
    GameObject* w = Walker("walker", {5, 0.5f, 0});
    StepFrames(3);
    EXPECT_TRUE(log.empty());
    w->transform()->SetPosition({0.5f, 0.5f, 0});
    StepFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"area+walker", "walker+area"}));
    w->transform()->SetPosition({5, 0.5f, 0});
    StepFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"area+walker", "walker+area", "area-walker", "walker-area"}));
}

TEST_F(PhysicsWorldTest, NoContactWithoutABodyAndSilentDropWhenSwitchedOff) {
    Area("area", {0, 0.5f, 0});
    Walker("ghost", {0, 0.5f, 0}, false);
    StepFrames(2);
    EXPECT_TRUE(log.empty());
    GameObject* w = Walker("walker", {0, 0.5f, 0});
    StepFrames(2);
    EXPECT_EQ(log.size(), 2u);
    w->SetActive(false);
    StepFrames(2);
    EXPECT_EQ(log.size(), 2u);
}

// Contacts that hold are not tested again while both volumes stand still, yet what is told
// stays as a full sweep along x tells it: a pair's exit comes in the order of the last step's
// sweep (left edges, ties by registration order), whichever side of the pair moved last.
TEST_F(PhysicsWorldTest, ContactsThatHoldKeepTheSweepOrderForTheirExits) {
    GameObject* area = Area("area", {0, 0.5f, 0});
    GameObject* a = Walker("a", {0.6f, 0.5f, 0});
    Walker("b", {-0.6f, 0.5f, 0});
    Walker("c", {0, 0.5f, 0});
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"area+b", "b+area", "area+c", "c+area", "area+a", "a+area"}));
    log.clear();
    a->transform()->SetPosition({-0.8f, 0.5f, 0});  // still inside, now left of the area's edge
    StepFrames(2);
    EXPECT_TRUE(log.empty());
    area->transform()->SetPosition({10, 0.5f, 0});
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a-area", "area-a", "area-b", "b-area", "area-c", "c-area"}));
}

TEST_F(PhysicsWorldTest, ATieOnTheLeftEdgeGoesByRegistrationOrderEvenWhenNothingMoved) {
    GameObject* area = Area("area", {0, 0.5f, 0});   // left edge at -1
    GameObject* w = Walker("walker", {-0.5f, 0.5f, 0});  // a ball of 0.5: left edge at -1 too
    w->GetComponent<SphereCollider>()->radius = 0.5f;
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"area+walker", "walker+area"}));
    // Switched off and on within a frame: registered again, so now after the walker, and the
    // contact holds without a word.
    auto* box = area->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    box->SetEnabled(true);
    StepFrames(2);
    EXPECT_EQ(log.size(), 2u);
    w->transform()->SetPosition({5, 0.5f, 0});
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"area+walker", "walker+area", "walker-area", "area-walker"}));
}

// A volume that stands still can still gain or lose a contact by its trigger flag or its body.
TEST_F(PhysicsWorldTest, AContactBetweenStillVolumesFollowsTheirFlagsAndBodies) {
    GameObject* area = Area("area", {0, 0.5f, 0});
    GameObject* w = Walker("walker", {0, 0.5f, 0});
    StepFrames(2);
    auto* box = area->GetComponent<BoxCollider>();
    box->isTrigger = false;  // neither is a trigger now
    box->Changed();
    StepFrames(2);
    box->isTrigger = true;
    box->Changed();
    StepFrames(2);
    engine.Destroy(w->GetComponent<Rigidbody>());  // neither has a body now
    StepFrames(2);
    w->AddComponent<Rigidbody>()->SetIsKinematic(true);
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"area+walker", "walker+area", "area-walker", "walker-area",
                                             "area+walker", "walker+area", "area-walker", "walker-area",
                                             "area+walker", "walker+area"}));
}

// Volumes keep their world shape until something moves them: a move of any ancestor, a new
// parent or a changed size must reach the shape, and an unrelated move must not disturb it.
TEST_F(PhysicsWorldTest, AKeptShapeFollowsEveryChangeBelowIt) {
    GameObject* root = Make("root");
    GameObject* mid = Make("mid", root->transform());
    GameObject* leaf = Make("leaf", mid->transform());
    GameObject* other = Make("other");
    auto* box = leaf->AddComponent<BoxCollider>();
    auto* ball = leaf->AddComponent<SphereCollider>();
    auto centre = [&] { return box->Shape().centre; };
    EXPECT_EQ(centre(), (Vector3{0, 0, 0}));
    root->transform()->SetPosition({1, 0, 0});
    EXPECT_EQ(centre(), (Vector3{1, 0, 0}));
    mid->transform()->SetLocalPosition({0, 0, 2});
    EXPECT_EQ(centre(), (Vector3{1, 0, 2}));
    root->transform()->SetLocalScale({2, 2, 2});
    EXPECT_EQ(centre(), (Vector3{1, 0, 4}));
    EXPECT_EQ(box->Shape().half, (Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(ball->Shape().radius, 1.0f);
    other->transform()->SetPosition({9, 9, 9});
    EXPECT_EQ(centre(), (Vector3{1, 0, 4}));
    box->size = {2, 1, 1};
    box->center = {0, 1, 0};
    EXPECT_EQ(box->Shape().half, (Vector3{2, 1, 1}));
    EXPECT_EQ(centre(), (Vector3{1, 2, 4}));
    ball->radius = 1;
    EXPECT_FLOAT_EQ(ball->Shape().radius, 2.0f);
    // Moved under another parent, keeping its world placement, then that parent moved.
    leaf->transform()->SetParent(other->transform());
    EXPECT_EQ(centre(), (Vector3{1, 2, 4}));
    other->transform()->SetPosition({10, 9, 9});
    EXPECT_EQ(centre(), (Vector3{2, 2, 4}));
    root->transform()->SetPosition({-5, 0, 0});
    EXPECT_EQ(centre(), (Vector3{2, 2, 4}));
    leaf->transform()->SetParent(nullptr);  // a root of its own
    EXPECT_EQ(centre(), (Vector3{2, 2, 4}));
    leaf->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(centre(), (Vector3{0, 2, 0}));
}

// The contact world reads only the volumes it is told of; each way a standing volume can
// change without a move of its own must still reach it, and what it is not told of stays put.
TEST_F(PhysicsWorldTest, AStandingVolumeIsTakenAgainWhenSomethingItDependsOnChanges) {
    GameObject* area = Area("area", {0, 0.5f, 0});
    GameObject* holder = Make("holder");
    holder->transform()->SetPosition({5, 0, 0});
    GameObject* w = Walker("walker", {0, 0.5f, 0}, false);
    w->transform()->SetParent(holder->transform(), false);  // at x 5, under a body-less holder
    StepFrames(2);
    EXPECT_TRUE(log.empty());
    holder->transform()->SetPosition({0, 0, 0});  // only the parent moves
    StepFrames(2);
    EXPECT_TRUE(log.empty());  // no body yet
    holder->AddComponent<Rigidbody>()->SetIsKinematic(true);  // a body on the parent
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"area+walker", "walker+area"}));
    log.clear();
    // Dead between two steps: left without a word, then found again once live.
    holder->SetActive(false);
    StepFrames(2);
    holder->SetActive(true);
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"area+walker", "walker+area"}));
    log.clear();
    // A size changed on a volume that stands still, told.
    auto* box = area->GetComponent<BoxCollider>();
    holder->transform()->SetPosition({3, 0, 0});
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"area-walker", "walker-area"}));
    box->size = {8, 1, 2};
    box->Changed();
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"area-walker", "walker-area", "area+walker", "walker+area"}));
    // Destroyed: the area goes silently and the walker is free of it.
    engine.Destroy(area);
    StepFrames(2);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(PhysicsWorld::ColliderCount(), 1u);
}

// Slide passes over what is known not to hold a walker back, but a wall that stood as a
// trigger or on a body since the last step holds it as soon as that changes.
TEST_F(PhysicsWorldTest, SlideFollowsAWallThatChangesBetweenSteps) {
    GameObject* wall = Make("wall");
    wall->transform()->SetPosition({1, 0.5f, 0});
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = {0.2f, 1, 4};
    box->isTrigger = true;
    GameObject* w = Walker("walker", {0, 0.5f, 0}, false);
    auto* ball = w->GetComponent<SphereCollider>();
    StepFrames(2);
    EXPECT_FLOAT_EQ(PhysicsWorld::Slide(*ball, {2, 0, 0}).x, 2.0f);  // a trigger holds nothing
    box->isTrigger = false;
    box->Changed();
    EXPECT_LT(PhysicsWorld::Slide(*ball, {2, 0, 0}).x, 0.61f);
    auto* body = wall->AddComponent<Rigidbody>();  // a wall on a body is not a fixed volume
    body->SetIsKinematic(true);
    StepFrames(2);
    EXPECT_FLOAT_EQ(PhysicsWorld::Slide(*ball, {2, 0, 0}).x, 2.0f);
    engine.Destroy(body);
    EXPECT_LT(PhysicsWorld::Slide(*ball, {2, 0, 0}).x, 0.61f);
}

// Slide reads the walls that stood still from the last step's grid and the others as they are:
// a wall some cells away, moved, switched off or come since that step.
TEST_F(PhysicsWorldTest, SlideMeetsTheWallsAsTheyAreNowWhereverTheGridHasThem) {
    struct Case {
        const char* name;
        void (*change)(GameObject* wall);
        float x;  // where the walker gets with a move of 8 along x
    };
    const Case cases[] = {
        {"still, three cells on", [](GameObject*) {}, 4.6f},
        {"moved after the step", [](GameObject* w) { w->transform()->SetPosition({3, 0.5f, 0}); }, 2.6f},
        {"switched off after the step", [](GameObject* w) { w->SetActive(false); }, 8},
        {"gone after the step", [](GameObject* w) { w->GetComponent<BoxCollider>()->SetEnabled(false); }, 8},
    };
    GameObject* w = Walker("walker", {0, 0.5f, 0}, false);
    auto* ball = w->GetComponent<SphereCollider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* wall = Make("wall");
        wall->transform()->SetPosition({5, 0.5f, 0});
        wall->AddComponent<BoxCollider>()->size = {0.2f, 1, 4};
        StepFrames(2);
        c.change(wall);
        EXPECT_NEAR(PhysicsWorld::Slide(*ball, {8, 0, 0}).x, c.x, 1e-3);
        Destroy(wall);
        StepFrames(1);
    }
    // One come since the last step holds too.
    GameObject* late = Make("late wall");
    late->transform()->SetPosition({-3, 0.5f, 0});
    late->AddComponent<BoxCollider>()->size = {0.2f, 1, 4};
    EXPECT_NEAR(PhysicsWorld::Slide(*ball, {-8, 0, 0}).x, -2.6f, 1e-3);
}

TEST_F(PhysicsWorldTest, SimulatedBodiesFallAndRestOnWhatIsBelow) {
    GameObject* table = Make("table");
    table->transform()->SetPosition({0, 0.5f, 0});
    table->AddComponent<BoxCollider>()->size = {2, 1, 2};
    GameObject* onTable = Make("egg");
    onTable->transform()->SetPosition({0, 3, 0});
    onTable->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    onTable->AddComponent<Rigidbody>();
    GameObject* onFloor = Make("meat");
    onFloor->transform()->SetPosition({4, 3, 0});
    onFloor->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    onFloor->AddComponent<Rigidbody>();
    StepSeconds(2);
    EXPECT_NEAR(onTable->transform()->position().y, 1.1f, 1e-3);
    EXPECT_NEAR(onFloor->transform()->position().y, 0.1f, 1e-3);
}

TEST_F(PhysicsWorldTest, ARestingBodyFallsWhenWhatHoldsItUpGoesOrItIsMoved) {
    auto [table, top, egg, body] = EggAsleepOnTable();
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_NEAR(egg->transform()->position().y, 1.1f, 1e-3);

    Destroy(table);
    StepSeconds(1);
    EXPECT_NEAR(egg->transform()->position().y, 0.1f, 1e-3);

    egg->transform()->SetPosition({3, 2, 0});  // picked up and dropped by code
    StepSeconds(1);
    EXPECT_NEAR(egg->transform()->position().y, 0.1f, 1e-3);
}

// A sleeper is not looked at again while nothing it rests on or is was told of a change: each
// such change must still wake it, whenever it comes after the body fell asleep.
TEST_F(PhysicsWorldTest, ASleeperWakesForEveryChangeToItOrWhatHoldsItUp) {
    struct Case {
        const char* name;
        void (*change)(GameObject* table, BoxCollider* top, Rigidbody* body);
        float x, y;  // where the egg rests a second later
    };
    const Case cases[] = {
        {"nothing", [](GameObject*, BoxCollider*, Rigidbody*) {}, 0, 1.1f},
        {"support lowered", [](GameObject* t, BoxCollider*, Rigidbody*) { t->transform()->SetPosition({0, 0.25f, 0}); },
         0, 0.85f},
        {"support switched off", [](GameObject* t, BoxCollider*, Rigidbody*) { t->SetActive(false); }, 0, 0.1f},
        {"support's volume off", [](GameObject*, BoxCollider* b, Rigidbody*) { b->SetEnabled(false); }, 0, 0.1f},
        {"support's box made lower",
         [](GameObject*, BoxCollider* b, Rigidbody*) {
             b->size = {2, 0.5f, 2};
             b->Changed();
         },
         0, 0.85f},
        {"a velocity given by code", [](GameObject*, BoxCollider*, Rigidbody* rb) { rb->SetVelocity({3, 0, 0}); }, 0.06f,
         1.1f},
        // Leaves it simulated, yet no longer asleep: it must be looked at again.
        {"let go while already simulated", [](GameObject*, BoxCollider*, Rigidbody* rb) { rb->SetIsKinematic(false); },
         0, 1.1f},
        {"body off while the support goes, then on",
         [](GameObject* t, BoxCollider*, Rigidbody* rb) {
             rb->SetEnabled(false);
             t->SetActive(false);
         },
         0, 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [table, top, egg, body] = EggAsleepOnTable();
        ASSERT_TRUE(body->IsSleeping());
        c.change(table, top, body);
        // It moves in the very next step, as it is due to.
        const bool moves = c.x != 0 || c.y != 1.1f;
        world.Step(0.02f);
        if (body->isActiveAndEnabled()) {
            const Vector3 at = egg->transform()->position();
            EXPECT_EQ(moves, std::fabs(at.x) > 1e-3f || std::fabs(at.y - 1.1f) > 1e-3f);
        }
        StepSeconds(1);
        if (!body->isActiveAndEnabled()) {
            // Held still while off; let go again it finds its support gone.
            EXPECT_NEAR(egg->transform()->position().y, c.y, 1e-3);
            body->SetEnabled(true);
            StepSeconds(1);
            EXPECT_NEAR(egg->transform()->position().y, 0.1f, 1e-3);
        } else {
            EXPECT_NEAR(egg->transform()->position().x, c.x, 1e-3);
            EXPECT_NEAR(egg->transform()->position().y, c.y, 1e-3);
            EXPECT_TRUE(body->IsSleeping());
        }
        Destroy(table);
        Destroy(egg);
        StepFrames(1);
    }
}

// Sleepers on one support: one woken on its own must leave the others still bound to it.
TEST_F(PhysicsWorldTest, SleepersOnOneSupportAllFallWhenItIsLoweredAfterOneWasWoken) {
    auto [table, top, egg, body] = EggAsleepOnTable();
    Rigidbody* more[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* o = Make("egg");
        o->transform()->SetPosition({0.5f - i, 1.5f, 0.5f});
        o->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
        more[i] = o->AddComponent<Rigidbody>();
    }
    StepSeconds(1);
    more[0]->SetVelocity({0, 0, -1});  // the middle one of the chain, whichever order it keeps
    StepSeconds(1);
    for (Rigidbody* rb : {body, more[0], more[1]}) ASSERT_TRUE(rb->IsSleeping());
    table->transform()->SetPosition({0, 0.25f, 0});
    StepSeconds(1);
    for (Rigidbody* rb : {body, more[0], more[1]}) EXPECT_NEAR(rb->transform()->position().y, 0.85f, 1e-3);
}

// A support switched off and on again between two steps comes back under a new record number:
// the sleeper must follow that one, not the number it had.
TEST_F(PhysicsWorldTest, ASleeperFollowsASupportThatWasSwitchedOffAndOnAgain) {
    auto [table, top, egg, body] = EggAsleepOnTable();
    table->SetActive(false);
    table->SetActive(true);
    StepSeconds(1);
    ASSERT_TRUE(body->IsSleeping());
    EXPECT_NEAR(egg->transform()->position().y, 1.1f, 1e-3);
    table->transform()->SetPosition({0, 0.25f, 0});
    StepSeconds(1);
    EXPECT_NEAR(egg->transform()->position().y, 0.85f, 1e-3);
}

// The support's record number is taken by a volume that comes after it went: the sleeper on it
// must not take the newcomer for its support.
TEST_F(PhysicsWorldTest, ASleeperFallsWhenItsSupportGoesAndAnotherVolumeComes) {
    auto [table, top, egg, body] = EggAsleepOnTable();
    ASSERT_TRUE(body->IsSleeping());
    body->SetEnabled(false);
    Destroy(table);
    StepFrames(2);
    GameObject* other = Make("shelf");
    other->transform()->SetPosition({6, 0.5f, 0});
    other->AddComponent<BoxCollider>()->size = {1, 1, 1};
    StepFrames(2);
    body->SetEnabled(true);
    StepSeconds(1);
    EXPECT_NEAR(egg->transform()->position().y, 0.1f, 1e-3);
}

// The converter's floors on the stage turned by 20 degrees: a clerk walking from one to the
// other leaves the first before it reaches the second, as the floors stand 1.0 apart.
TEST_F(PhysicsWorldTest, AWalkerLeavesOneTurnedFloorBeforeItEntersTheNext) {
    GameObject* stage = Make("stage");
    stage->transform()->SetLocalEulerAngles({0, 20, 0});
    for (auto [name, x] : {std::pair{"intake", -1.2f}, std::pair{"output", 1.2f}}) {
        GameObject* o = Make(name, stage->transform());
        o->transform()->SetLocalPosition({x, 0, -1.8f});
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {1.4f, 0.4f, 1.4f};
        box->center = {0, 0.2f, 0};
        o->AddComponent<ContactLog>()->log = &log;
    }
    GameObject* clerk = Walker("clerk", {}, true);
    clerk->GetComponent<SphereCollider>()->radius = 0.35f;
    clerk->GetComponent<SphereCollider>()->center = {0, 0.35f, 0};
    for (float x = -1.2f; x <= 1.2f; x += 0.02f) {
        clerk->transform()->SetPosition(stage->transform()->TransformPoint({x, 0, -1.8f}));
        StepFrames(1, 0.02f);
    }
    std::vector<std::string> seen;
    for (const std::string& e : log)
        if (e.rfind("clerk", 0) == 0) seen.push_back(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"clerk+intake", "clerk-intake", "clerk+output"}));
    EXPECT_EQ(log.size(), 6u) << "both sides hear of each contact";
}

// A turned counter holds up what lies on it, not what falls past its corner inside its bounds.
TEST_F(PhysicsWorldTest, ATurnedSolidHoldsUpOnlyWhatIsReallyAboveIt) {
    GameObject* counter = Make("counter");
    counter->transform()->SetPosition({0, 0.5f, 0});
    counter->transform()->SetLocalEulerAngles({0, 45, 0});
    counter->AddComponent<BoxCollider>()->size = {1, 1, 1};
    auto drop = [&](const char* name, Vector3 at) {
        GameObject* o = Make(name);
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
        o->AddComponent<Rigidbody>();
        return o;
    };
    GameObject* onTop = drop("on top", {0.2f, 3, 0.2f});
    GameObject* pastCorner = drop("past the corner", {0.6f, 3, 0.6f});
    StepSeconds(2);
    EXPECT_NEAR(onTop->transform()->position().y, 1.1f, 1e-3);
    EXPECT_NEAR(pastCorner->transform()->position().y, 0.1f, 1e-3);
}

// A character steered by hand: fixed volumes hold it back, it keeps the part of its move along
// the surface, and nothing thin lets it through, however far it is asked to go in one step.
TEST_F(PhysicsWorldTest, SlideHoldsACharacterBackAndKeepsItsMoveAlongTheSurface) {
    GameObject* room = Make("room");
    room->transform()->SetLocalEulerAngles({0, 20, 0});
    Transform* rt = room->transform();
    auto solid = [&](Vector3 at, Vector3 size) {
        GameObject* o = Make("wall", rt);
        o->transform()->SetLocalPosition(at);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->center = {0, size.y / 2, 0};
        return b;
    };
    solid({0, 0, 5.1f}, {20, 2.5f, 0.2f});  // face at z = 5 in the room's frame
    solid({5.025f, 0, 0}, {0.05f, 2.5f, 20});  // a thin one, face at x = 5
    GameObject* avatar = Make("avatar", rt);
    auto* sphere = avatar->AddComponent<SphereCollider>();
    sphere->radius = 0.4f;
    sphere->center = {0, 0.4f, 0};
    avatar->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto local = [&](Vector3 world) { return rt->InverseTransformPoint(world); };
    auto slide = [&](Vector3 from, Vector3 localMove) {
        avatar->transform()->SetLocalPosition(from);
        Vector3 to = PhysicsWorld::Slide(*sphere, rt->TransformDirection(localMove));
        return local(to);
    };

    struct Case {
        const char* name;
        Vector3 from, move, expected;
    };
    const Case cases[] = {
        {"free", {0, 0, 0}, {1, 0, 1}, {1, 0, 1}},
        {"straight into the wall", {0, 0, 4.5f}, {0, 0, 0.3f}, {0, 0, 4.6f}},
        {"slanting: slides along it", {0, 0, 4.5f}, {0.3f, 0, 0.3f}, {0.3f, 0, 4.6f}},
        {"a long step at the thin wall", {0, 0, 0}, {30, 0, 0}, {4.6f, 0, 0}},
        {"into the corner", {4, 0, 4}, {2, 0, 2}, {4.6f, 0, 4.6f}},
        {"already inside the wall: out the near side", {0, 0, 5.05f}, {0, 0, 0}, {0, 0, 4.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 got = slide(c.from, c.move);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3);
        EXPECT_NEAR(got.y, c.expected.y, 1e-4) << "the height is kept";
        EXPECT_NEAR(got.z, c.expected.z, 1e-3);
    }

    // Triggers and volumes that move with a body (carried items, piles) hold nothing back.
    BoxCollider* area = solid({0, 0, 2}, {4, 0.4f, 1});
    area->isTrigger = true;
    BoxCollider* item = solid({0, 0, 3}, {4, 1, 0.5f});
    item->gameObject()->AddComponent<Rigidbody>();
    Vector3 got = slide({0, 0, 0}, {0, 0, 4});
    EXPECT_NEAR(got.z, 4, 1e-3);
}

// The step searches only near what moved. However far and however many volumes move in a step,
// and whatever comes and goes, it must tell what a test of every pair tells, in the order of
// the sweep along x: ended contacts by the last step's left edges, new ones by this step's,
// ties by registration order (a volume switched on again counts as registered anew).
TEST_F(PhysicsWorldTest, ContactsAreThoseOfEveryPairWhereverVolumesMove) {
    struct Vol {
        Collider* c;
        uint64_t seq;
    };
    std::vector<Vol> vols;
    uint64_t seq = 0;
    uint32_t rnd = 12345;
    auto next = [&](float lo, float hi) {
        rnd = rnd * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(rnd >> 8) / 16777216.0f;
    };
    auto label = [](char kind, int i) {
        std::string s(1, kind);
        s += std::to_string(i);
        return s;
    };
    for (int i = 0; i < 14; ++i) {
        GameObject* a = Area(label('a', i).c_str(), {next(-20, 20), 0.5f, next(-20, 20)});
        auto* box = a->GetComponent<BoxCollider>();
        box->size = {next(0.5f, 5), 1, next(0.5f, 5)};
        if (i % 3 == 0) a->transform()->SetLocalEulerAngles({0, 30, 0});
        vols.push_back({box, ++seq});
    }
    GameObject* hall = Area("hall", {0, 0.5f, 30});  // wider than any cell
    hall->GetComponent<BoxCollider>()->size = {90, 1, 8};
    vols.push_back({hall->GetComponent<BoxCollider>(), ++seq});
    std::vector<GameObject*> walkers;
    for (int i = 0; i < 24; ++i) {
        GameObject* w = Walker(label('w', i).c_str(), {next(-20, 20), 0.5f, next(-20, 20)}, i % 5 != 0);
        w->GetComponent<SphereCollider>()->radius = next(0.2f, 1.2f);
        if (i % 7 == 3) w->GetComponent<SphereCollider>()->isTrigger = true;
        walkers.push_back(w);
        vols.push_back({w->GetComponent<SphereCollider>(), ++seq});
        if (i % 4 != 1) continue;
        // A carried stack: small boxes on bodies of their own that move with the walker, some
        // reaching past its cells.
        for (int k = 0; k < 3; ++k) {
            GameObject* item = Make(label('s', i * 10 + k).c_str(), w->transform());
            item->transform()->SetLocalPosition({0.45f * static_cast<float>(k * (i % 3)), 0.3f * k, 0});
            auto* box = item->AddComponent<BoxCollider>();
            box->size = {0.3f, 0.3f, 0.3f};
            item->AddComponent<Rigidbody>()->SetIsKinematic(true);
            item->AddComponent<ContactLog>()->log = &log;
            vols.push_back({box, ++seq});
        }
    }

    struct Contact {
        Collider *a, *b;
        float ax, bx;
        uint64_t sa, sb;
    };
    auto name = [](const Collider* c) { return c->gameObject()->name; };
    auto order = [](const Contact& x, const Contact& y) {
        if (x.sa != y.sa) return x.ax < y.ax || (x.ax == y.ax && x.sa < y.sa);
        return x.bx < y.bx || (x.bx == y.bx && x.sb < y.sb);
    };
    auto same = [](const Contact& x, const Contact& y) {
        return (x.a == y.a && x.b == y.b) || (x.a == y.b && x.b == y.a);
    };
    std::vector<Contact> last;
    for (int frame = 0; frame < 300; ++frame) {
        for (GameObject* w : walkers) {
            const float roll = next(0, 1);
            Vector3 p = w->transform()->position();
            if (roll < 0.3f) p += Vector3{next(-0.6f, 0.6f), 0, next(-0.6f, 0.6f)};
            else if (roll < 0.34f) p = {next(-25, 25), 0.5f, next(-25, 35)};  // far, in one step
            w->transform()->SetPosition(p);
        }
        if (frame % 40 == 20) {  // one area off for a while, then on again: registered anew
            auto* box = vols[frame / 40 % 14].c;
            box->SetEnabled(!box->enabled());
            if (box->enabled())
                for (Vol& v : vols)
                    if (v.c == box) v.seq = ++seq;
        }
        log.clear();
        world.Step(0.02f);

        std::vector<Contact> now;
        for (size_t i = 0; i < vols.size(); ++i)
            for (size_t j = i + 1; j < vols.size(); ++j) {
                Vol x = vols[i], y = vols[j];
                if (!x.c->isActiveAndEnabled() || !y.c->isActiveAndEnabled()) continue;
                if (!x.c->isTrigger && !y.c->isTrigger) continue;
                if (!x.c->attachedRigidbody() && !y.c->attachedRigidbody()) continue;
                const float xx = x.c->WorldBounds().min.x, yx = y.c->WorldBounds().min.x;
                if (!(xx < yx || (xx == yx && x.seq < y.seq))) std::swap(x, y);
                if (!Overlap(x.c->Shape(), y.c->Shape())) continue;
                now.push_back({x.c, y.c, x.c->WorldBounds().min.x, y.c->WorldBounds().min.x, x.seq, y.seq});
            }
        std::vector<Contact> ended, began;
        for (const Contact& c : last)
            if (std::none_of(now.begin(), now.end(), [&](const Contact& n) { return same(c, n); }) &&
                c.a->isActiveAndEnabled() && c.b->isActiveAndEnabled())
                ended.push_back(c);
        for (const Contact& c : now)
            if (std::none_of(last.begin(), last.end(), [&](const Contact& l) { return same(c, l); }))
                began.push_back(c);
        std::sort(ended.begin(), ended.end(), order);
        std::sort(began.begin(), began.end(), order);
        std::vector<std::string> expected;
        for (const Contact& c : ended) {
            expected.push_back(name(c.a) + "-" + name(c.b));
            expected.push_back(name(c.b) + "-" + name(c.a));
        }
        for (const Contact& c : began) {
            expected.push_back(name(c.a) + "+" + name(c.b));
            expected.push_back(name(c.b) + "+" + name(c.a));
        }
        ASSERT_EQ(log, expected) << "frame " << frame;
        last = now;
    }
}

// Volumes that just touch across the edge of a grid cell (every 2 units) meet; a hair apart
// they do not.
TEST_F(PhysicsWorldTest, VolumesThatTouchOnACellEdgeMeet) {
    struct Case {
        const char* name;
        Vector3 area, walker;
        bool touch;
    };
    const float apart = std::nextafter(2.5f, 3.0f);
    const Case cases[] = {
        {"right edge at x 2", {1, 0.5f, 0}, {2.5f, 0.5f, 0}, true},
        {"a hair right of it", {1, 0.5f, 0}, {apart, 0.5f, 0}, false},
        {"left edge at x -2", {-3, 0.5f, 0}, {-1.5f, 0.5f, 0}, true},
        {"far edge at z 2", {0, 0.5f, 1}, {0, 0.5f, 2.5f}, true},
        {"near edge at z -2", {0, 0.5f, -3}, {0, 0.5f, -1.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* area = Area("area", c.area);
        GameObject* w = Walker("walker", {50, 0.5f, 50});
        w->GetComponent<SphereCollider>()->radius = 0.5f;
        StepFrames(2);
        w->transform()->SetPosition(c.walker);  // moved in, onto the edge
        log.clear();
        StepFrames(2);
        EXPECT_EQ(log.size(), c.touch ? 2u : 0u);
        log.clear();
        w->transform()->SetPosition({50, 0.5f, 50});
        area->transform()->SetPosition(c.area + (c.walker - c.area) * 2.0f);  // the area moves...
        StepFrames(2);
        log.clear();
        area->transform()->SetPosition(c.area);  // ...and comes back onto the still walker's edge
        w->transform()->SetPosition(c.walker);
        StepFrames(2);
        EXPECT_EQ(log.size(), c.touch ? 2u : 0u);
        engine.Destroy(area);
        engine.Destroy(w);
        StepFrames(1);
    }
}

// A crowd of volumes in one cell, some of them switched off and on again while others stay: a
// walker stopping at each in turn meets every one that is on, once, wherever the cell keeps it.
TEST_F(PhysicsWorldTest, AWalkerMeetsEveryVolumeOfACrowdedCell) {
    std::vector<GameObject*> areas;
    for (int i = 0; i < 24; ++i) {
        std::string name = "a";  // built by appending (GCC 12 reads "a" + std::string as an overlapping copy)
        name += std::to_string(i);
        const float x = 0.1f + 0.16f * static_cast<float>(i % 12);
        GameObject* a = Area(name.c_str(), {x, 0.5f, i < 12 ? 0.3f : 1.5f});
        a->GetComponent<BoxCollider>()->size = {0.02f, 1, 0.02f};
        areas.push_back(a);
    }
    GameObject* w = Walker("w", {50, 0.5f, 50});
    w->GetComponent<SphereCollider>()->radius = 0.05f;
    StepFrames(2);
    auto off = [&](int i) { areas[static_cast<size_t>(i)]->GetComponent<BoxCollider>()->SetEnabled(false); };
    for (int i : {0, 1, 2, 3, 23, 22, 11}) off(i);  // the first ones, the last ones, one between
    StepFrames(2);
    areas[2]->GetComponent<BoxCollider>()->SetEnabled(true);  // back, under a new number
    StepFrames(2);
    for (size_t i = 0; i < areas.size(); ++i) {
        SCOPED_TRACE(areas[i]->name);
        w->transform()->SetPosition(areas[i]->transform()->position());
        log.clear();
        StepFrames(2);
        const bool on = areas[i]->GetComponent<BoxCollider>()->enabled();
        const size_t enters = static_cast<size_t>(std::count(log.begin(), log.end(), "w+" + areas[i]->name));
        EXPECT_EQ(enters, on ? 1u : 0u);
        w->transform()->SetPosition({50, 0.5f, 50});
        StepFrames(2);
    }
}

// The grid's cells fold into a fixed number of buckets, so cells far apart share one: volumes
// there meet only what they touch.
TEST_F(PhysicsWorldTest, VolumesInFarCellsOfOneBucketDoNotMeet) {
    struct Case {
        const char* name;
        Vector3 at;
    };
    const Case cases[] = {
        {"64 cells along x", {128, 0.5f, 0}},
        {"64 cells along z", {0, 0.5f, -128}},
        {"both", {128, 0.5f, 128}},
        {"128 cells", {256, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* near = Area("near", {0, 0.5f, 0});
        GameObject* far = Area("far", c.at);
        GameObject* w = Walker("w", {50, 0.5f, 50});
        StepFrames(2);
        log.clear();
        w->transform()->SetPosition(c.at);
        StepFrames(2);
        EXPECT_EQ(log, (std::vector<std::string>{"far+w", "w+far"}));
        log.clear();
        w->transform()->SetPosition({0, 0.5f, 0});
        StepFrames(2);
        EXPECT_EQ(log, (std::vector<std::string>{"far-w", "w-far", "near+w", "w+near"}));
        for (GameObject* o : {near, far, w}) engine.Destroy(o);
        StepFrames(1);
    }
}

// Boxes turned alike one after the other (a carried stack that turned) share the turned part of
// their shape only where all they are made from is the same: each gets what it would alone.
TEST_F(PhysicsWorldTest, BoxesTurnedAlikeGetTheShapeOfTheirOwnSizes) {
    struct Case {
        const char* name;
        Vector3 size, centre, scale;
    };
    const Case cases[] = {
        {"the same", {0.4f, 0.3f, 0.2f}, {0, 0.15f, 0}, {1, 1, 1}},
        {"another size", {0.2f, 0.5f, 0.3f}, {0, 0.15f, 0}, {1, 1, 1}},
        {"another centre", {0.4f, 0.3f, 0.2f}, {0.1f, 0.3f, 0}, {1, 1, 1}},
        {"another scale", {0.4f, 0.3f, 0.2f}, {0, 0.15f, 0}, {1, 2, 1}},
    };
    auto box = [&](Transform* parent, Vector3 local, const Case& c) {
        GameObject* o = Make("box", parent);
        o->transform()->SetLocalPosition(local);
        o->transform()->SetLocalScale(c.scale);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = c.size;
        b->center = c.centre;
        return b;
    };
    auto expectSame = [](const WorldShape& x, const WorldShape& y) {
        EXPECT_EQ(x.centre, y.centre);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(x.axis[i], y.axis[i]);
        EXPECT_EQ(x.half, y.half);
        EXPECT_EQ(x.bounds.min, y.bounds.min);
        EXPECT_EQ(x.bounds.max, y.bounds.max);
    };
    const Case first = cases[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* carrier = Make("carrier");
        carrier->transform()->SetLocalEulerAngles({0, 37, 0});
        BoxCollider* lower = box(carrier->transform(), {0, 1, 0.3f}, first);
        BoxCollider* upper = box(carrier->transform(), {0, 1.3f, 0.3f}, c);
        lower->Shape();
        const WorldShape after = upper->Shape();  // right after one turned alike
        // The same numbers alone: another turn between, so nothing is shared.
        GameObject* other = Make("other");
        other->transform()->SetLocalEulerAngles({0, 80, 0});
        box(other->transform(), {0, 0, 0}, first)->Shape();
        GameObject* twin = Make("twin");
        twin->transform()->SetLocalEulerAngles({0, 37, 0});
        expectSame(after, box(twin->transform(), {0, 1.3f, 0.3f}, c)->Shape());
        for (GameObject* o : {carrier, other, twin}) engine.Destroy(o);
        StepFrames(1);
    }
}

// A body the step moves stops when made kinematic and falls again when let go.
// A falling body's object gets a new body in place of its old one between two steps: the step
// moves it by the new one.
TEST_F(PhysicsWorldTest, ABodyReplacedOnItsObjectFallsByTheNewOne) {
    GameObject* egg = Make("egg");
    egg->transform()->SetPosition({0, 3, 0});
    egg->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    auto* old = egg->AddComponent<Rigidbody>();
    StepFrames(5);
    engine.Destroy(old);
    auto* fresh = egg->AddComponent<Rigidbody>();
    StepFrames(1);
    ASSERT_EQ(egg->GetComponent<Rigidbody>(), fresh);
    StepSeconds(2);
    EXPECT_NEAR(egg->transform()->position().y, 0.1f, 1e-3);
    EXPECT_TRUE(fresh->IsSleeping());
}

TEST_F(PhysicsWorldTest, ABodyMadeKinematicInTheAirStaysThereUntilLetGo) {
    GameObject* egg = Make("egg");
    egg->transform()->SetPosition({0, 5, 0});
    egg->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    auto* body = egg->AddComponent<Rigidbody>();
    StepSeconds(0.5f);
    const float held = egg->transform()->position().y;
    EXPECT_LT(held, 5.0f);
    body->SetIsKinematic(true);
    StepSeconds(0.5f);
    EXPECT_EQ(egg->transform()->position().y, held);
    body->SetIsKinematic(false);
    StepSeconds(2);
    EXPECT_NEAR(egg->transform()->position().y, 0.1f, 1e-3);
    body->SetEnabled(false);
    egg->transform()->SetPosition({0, 5, 0});
    StepSeconds(0.5f);
    EXPECT_EQ(egg->transform()->position().y, 5.0f) << "a body switched off is not moved";
    body->SetEnabled(true);
    StepSeconds(2);
    EXPECT_NEAR(egg->transform()->position().y, 0.1f, 1e-3);
}

}  // namespace
