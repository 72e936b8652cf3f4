#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Ref.h"
#include "support/HeadlessWorld.h"

using namespace platform;

namespace {

std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
    std::string tag;
    void Awake() override { g_log->push_back(tag + ".Awake"); }
    void OnEnable() override { g_log->push_back(tag + ".OnEnable"); }
    void Start() override { g_log->push_back(tag + ".Start"); }
    void Update() override { g_log->push_back(tag + ".Update"); }
    void LateUpdate() override { g_log->push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log->push_back(tag + ".OnDestroy"); }
};

struct FixedCounter : Component {
    int fixed = 0;
    float seenDt = 0;
    void FixedUpdate() override {
        ++fixed;
        seenDt = Time::deltaTime();
    }
};

class EngineTest : public testing_support::HeadlessWorld {
  protected:
    EngineTest() { g_log = &log; }
    ~EngineTest() override { engine.DestroyAll(); }  // before the log goes
    Probe* AddProbe(GameObject* o, const std::string& tag) {
        // The tag must be set before Awake, so build the object inactive.
        o->SetActive(false);
        Probe* p = o->AddComponent<Probe>();
        p->tag = tag;
        o->SetActive(true);
        return p;
    }
    std::vector<std::string> log;
};

TEST_F(EngineTest, HooksFollowTheFrameOrder) {
    AddProbe(Make("a"), "a");
    AddProbe(Make("b"), "b");
    StepFrames(1);
    EXPECT_EQ(
        log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                       "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(EngineTest, DestroyEmptiesHandlesAtOnceAndTearsDownChildrenFirst) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child", parent->transform());
    AddProbe(parent, "p");
    AddProbe(child, "c");
    StepFrames(1);
    log.clear();
    Ref<GameObject> ref(child);
    Destroy(parent);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(log.empty());
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(EngineTest, DelayedDestroyRunsWhenItsTimeComes) {
    GameObject* o = Make();
    Ref<GameObject> ref(o);
    Destroy(o, 0.5f);
    StepFrames(29);
    EXPECT_TRUE(ref);
    StepFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, DeactivationReachesChildrenAndReactivationRestores) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child", parent->transform());
    AddProbe(child, "c");
    log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    StepFrames(1);
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    auto* f = Make()->AddComponent<FixedCounter>();
    StepFrames(60);
    EXPECT_EQ(f->fixed, 50);
    EXPECT_FLOAT_EQ(f->seenDt, 0.02f);
    Time::setTimeScale(0);
    StepFrames(60);
    EXPECT_EQ(f->fixed, 50);
}

TEST_F(EngineTest, FrameTimeIsCappedAndScaled) {
    engine.Tick(2.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
    Time::setTimeScale(0.5f);
    engine.Tick(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_NEAR(Time::time(), 1.0f / 3.0f + 0.05f, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.1f, 1e-6);
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPlacement) {
    GameObject* a = Make("a");
    a->transform()->SetPosition({1, 2, 3});
    a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    a->transform()->SetLocalScale({2, 2, 2});
    GameObject* b = Make("b");
    b->transform()->SetPosition({5, 0, 0});
    b->transform()->SetParent(a->transform());
    Vector3 p = b->transform()->position();
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // Local position is in the parent's rotated and scaled frame.
    Vector3 lp = b->transform()->localPosition();
    EXPECT_NEAR(lp.x, 1.5f, 1e-4);
    EXPECT_NEAR(lp.z, 2.0f, 1e-4);
    a->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(b->transform()->position().x, 4, 1e-4);
}

TEST_F(EngineTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    engine.RegisterScene("A", [](Scene&) { GameObject::Create("inA"); });
    engine.RegisterScene("B", [](Scene&) { GameObject::Create("inB"); });
    engine.LoadScene("A");
    GameObject* keeper = Make("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> keep(keeper);
    engine.LoadScene("B");
    StepFrames(1);
    std::vector<std::string> names;
    engine.ForEachObject([&](GameObject* o) { names.push_back(o->name); });
    EXPECT_EQ(names, (std::vector<std::string>{"keeper", "inB"}));
    EXPECT_TRUE(keep);
    EXPECT_EQ(engine.GetActiveScene()->name, "B");
    EXPECT_EQ(engine.LoadScene("missing"), nullptr);
    EXPECT_TRUE(Debug::Contains("missing", LogLevel::Error));
}

TEST(EventTest, ListenersMayRemoveThemselvesAndAddOthersWhileInvoked) {
    Event<int> ev;
    std::vector<std::string> calls;
    EventToken self = 0;
    self = ev.Add([&](int v) {
        calls.push_back("self" + std::to_string(v));
        ev.Remove(self);
        ev.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    ev.Add([&](int v) { calls.push_back("other" + std::to_string(v)); });
    ev.Invoke(1);
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self1", "other1", "other2", "late2"}));
    ev.Clear();
    EXPECT_TRUE(ev.Empty());
}

}  // namespace
