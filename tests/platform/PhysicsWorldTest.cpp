#include <gtest/gtest.h>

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
    GameObject* table = Make("table");
    table->transform()->SetPosition({0, 0.5f, 0});
    table->AddComponent<BoxCollider>()->size = {2, 1, 2};
    GameObject* egg = Make("egg");
    egg->transform()->SetPosition({0, 1.5f, 0});
    egg->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    auto* body = egg->AddComponent<Rigidbody>();
    StepSeconds(1);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_NEAR(egg->transform()->position().y, 1.1f, 1e-3);

    Destroy(table);
    StepSeconds(1);
    EXPECT_NEAR(egg->transform()->position().y, 0.1f, 1e-3);

    egg->transform()->SetPosition({3, 2, 0});  // picked up and dropped by code
    StepSeconds(1);
    EXPECT_NEAR(egg->transform()->position().y, 0.1f, 1e-3);
}

}  // namespace
