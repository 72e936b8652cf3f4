#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Ref.h"
#include "support/HeadlessWorld.h"

using namespace platform;

namespace {

// Hooks take no arguments, so probes find the current test's log here. The fixture's constructor
// sets it, which has to happen before a Probe gets its first hook.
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
        // Read during the fixed step, where deltaTime must give the fixed length (0.02 s) and not
        // the frame's 1/60 s.
        seenDt = Time::deltaTime();
    }
};

class EngineTest : public testing_support::HeadlessWorld {
  protected:
    EngineTest() { g_log = &log; }
    // Teardown hooks write through g_log, and the base class is destroyed only after this class's
    // members, which would be too late for them.
    ~EngineTest() override { engine.DestroyAll(); }  // before the log goes
    Probe* AddProbe(GameObject* o, const std::string& tag) {
        // The tag must be set before Awake, so build the object inactive.
        o->SetActive(false);
        Probe* p = o->AddComponent<Probe>();
        p->tag = tag;
        // Awake and OnEnable run inside this call, so both are in the log before any frame is
        // stepped.
        o->SetActive(true);
        return p;
    }
    std::vector<std::string> log;
};

TEST_F(EngineTest, HooksFollowTheFrameOrder) {
    AddProbe(Make("a"), "a");
    AddProbe(Make("b"), "b");
    StepFrames(1);
    // Each stage runs for both objects, in the order they were made, before the next stage begins.
    // Start belongs to the first frame, not to activation.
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
    // Destroying the parent marks the child as well, so its Ref reads empty at once while the
    // hooks wait for the frame. That frame logs no Update, because marked objects no longer take
    // part in it.
    Destroy(parent);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(log.empty());
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

// The object and component lists are closed up from their first hole only: holes made early
// and late, in one frame or in turns, must all close, and creation order must hold after.
TEST_F(EngineTest, DestroyingEarlyAndLateObjectsKeepsCreationOrder) {
    std::vector<GameObject*> objs;
    for (const char* tag : {"a", "b", "c", "d", "e", "f"}) {
        objs.push_back(Make(tag));
        AddProbe(objs.back(), tag);
    }
    auto names = [this] {
        std::vector<std::string> out;
        engine.ForEachObject([&out](GameObject* o) { out.push_back(o->name); });
        return out;
    };
    auto updates = [this] {
        log.clear();
        StepFrames(1);
        std::vector<std::string> out;
        for (const std::string& e : log)
            if (e.size() > 7 && e.compare(e.size() - 7, 7, ".Update") == 0) out.push_back(e.substr(0, e.size() - 7));
        return out;
    };
    StepFrames(1);
    Destroy(objs[4]);  // a late one
    StepFrames(1);
    Destroy(objs[3]);
    Destroy(objs[0]);  // then an earlier and the first, in one frame
    StepFrames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "f"}));
    EXPECT_EQ(updates(), (std::vector<std::string>{"b", "c", "f"}));
    GameObject* g = Make("g");
    AddProbe(g, "g");
    Destroy(objs[5]);
    StepFrames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "g"}));
    EXPECT_EQ(updates(), (std::vector<std::string>{"b", "c", "g"}));
    EXPECT_EQ(engine.ObjectCount(), 3u);
}

// What a caller that keeps the objects found before a number relies on: the objects made since
// come last, in creation order, after compaction too; and only a component attached after the
// frame its object was made in is counted.
TEST_F(EngineTest, ObjectsMadeSinceANumberAndLateAttachesAreTold) {
    auto since = [this](uint64_t serial) {
        std::vector<std::string> out;
        engine.ForEachObjectSince(serial, [&out](GameObject* o) { out.push_back(o->name); });
        return out;
    };
    GameObject* a = Make("a");
    Make("b")->AddComponent<Probe>();
    const uint64_t late = engine.LateAttaches();
    StepFrames(1);
    EXPECT_EQ(engine.LateAttaches(), late);  // made and given its component in one frame
    const uint64_t mark = engine.NextObjectSerial();
    GameObject* c = Make("c");
    Make("d");
    Destroy(a);
    Destroy(c);
    StepFrames(1);  // torn down and closed up
    EXPECT_EQ(since(mark), (std::vector<std::string>{"d"}));
    Make("e");
    EXPECT_EQ(since(mark), (std::vector<std::string>{"d", "e"}));
    EXPECT_EQ(since(engine.NextObjectSerial()), std::vector<std::string>{});
    EXPECT_EQ(engine.LateAttaches(), late);
    engine.ForEachObject([](GameObject* o) {
        if (o->name == "b") o->AddComponent<Probe>();  // an object of an earlier frame
    });
    EXPECT_EQ(engine.LateAttaches(), late + 1);
}

TEST_F(EngineTest, DelayedDestroyRunsWhenItsTimeComes) {
    GameObject* o = Make();
    Ref<GameObject> ref(o);
    Destroy(o, 0.5f);
    // At 1/60 s per frame the 0.5 s delay takes 30 frames, so the object must live through the
    // 29th and go in the 30th.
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
    // A frame spent inactive adds neither Start nor Update, and reactivation does not repeat
    // Awake, so exactly two entries are left.
    StepFrames(1);
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

// A probe made inside a hook, its tag set before Awake.
Probe* SpawnProbe(const std::string& tag) {
    GameObject* o = GameObject::Create(tag);
    o->SetActive(false);
    Probe* p = o->AddComponent<Probe>();
    p->tag = tag;
    o->SetActive(true);
    return p;
}

// Makes a probe in its Start and another in its first Update, and wakes a sleeping object.
struct Spawner : Probe {
    GameObject* sleeper = nullptr;
    bool spawned = false;
    void Start() override {
        Probe::Start();
        SpawnProbe("s");
    }
    void Update() override {
        Probe::Update();
        if (spawned) return;
        spawned = true;
        SpawnProbe("u");
        if (sleeper) sleeper->SetActive(true);
    }
};

// The engine walks short lists instead of every component; what starts late, or is added while
// a loop runs, must still come in creation order and a frame later.
TEST_F(EngineTest, LateStartsAndAdditionsKeepCreationOrder) {
    GameObject* early = Make("early");
    AddProbe(early, "early");
    early->SetActive(false);  // made first, started last
    GameObject* so = Make("x");
    so->SetActive(false);
    Spawner* x = so->AddComponent<Spawner>();
    x->tag = std::string("x");  // a literal assigned here trips a false -Wrestrict in g++ 12 at -O2
    GameObject* sleeper = Make("sleeper");
    AddProbe(sleeper, "z");  // started in frame 1, then asleep until x wakes it
    StepFrames(1);
    sleeper->SetActive(false);
    x->sleeper = sleeper;
    so->SetActive(true);  // x starts in frame 2
    log.clear();
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"x.Start", "s.Awake", "s.OnEnable", "x.Update", "u.Awake",
                                             "u.OnEnable", "z.OnEnable", "z.Update", "x.LateUpdate",
                                             "z.LateUpdate"}));
    log.clear();
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"s.Start", "u.Start", "x.Update", "z.Update", "s.Update", "u.Update",
                                             "x.LateUpdate", "z.LateUpdate", "s.LateUpdate", "u.LateUpdate"}));
    log.clear();
    early->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"early.OnEnable", "early.Start", "early.Update", "x.Update", "z.Update",
                                             "s.Update", "u.Update", "early.LateUpdate", "x.LateUpdate",
                                             "z.LateUpdate", "s.LateUpdate", "u.LateUpdate"}));
}

// The engine looks for starts only after a component went live: each way of going live must
// still start it in the next frame, however many idle frames came before.
TEST_F(EngineTest, AComponentStartsInTheFrameAfterItGoesLiveAfterIdleFrames) {
    GameObject* o = Make("o");
    Probe* p = AddProbe(o, "p");
    p->SetEnabled(false);
    GameObject* child = Make("child", o->transform());
    AddProbe(child, "c");
    o->SetActive(false);
    StepFrames(5);
    log.clear();
    p->SetEnabled(true);  // still not live: its object is inactive
    StepFrames(3);
    EXPECT_TRUE(log.empty());
    o->SetActive(true);  // both go live through their object
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable", "c.OnEnable", "p.Start", "c.Start", "p.Update",
                                             "c.Update", "p.LateUpdate", "c.LateUpdate"}));
    Probe* late = AddProbe(Make("late"), "late");
    late->SetEnabled(false);
    StepFrames(4);
    log.clear();
    late->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late.OnEnable", "late.Start", "p.Update", "c.Update", "late.Update",
                                             "p.LateUpdate", "c.LateUpdate", "late.LateUpdate"}));
}

// Wakes objects from its Update.
struct Waker : Probe {
    std::vector<GameObject*> wake;
    void Update() override {
        Probe::Update();
        for (GameObject* o : wake) o->SetActive(true);
        wake.clear();
    }
};

// A component found not live leaves the hook walks until it goes live again. Woken within a walk,
// one ahead of the walk is still met in it and one behind waits for the next walk, as when every
// component was walked; woken between frames, it comes back in its place.
TEST_F(EngineTest, ComponentsSetAsideWhileNotLiveComeBackInTheirPlaces) {
    GameObject* a = Make("a");
    AddProbe(a, "a");
    GameObject* wo = Make("w");
    wo->SetActive(false);
    Waker* w = wo->AddComponent<Waker>();
    w->tag = std::string("w");
    wo->SetActive(true);
    GameObject* b = Make("b");
    AddProbe(b, "b");
    StepFrames(1);
    a->SetActive(false);
    b->SetActive(false);
    StepFrames(2);  // both walked past, asleep
    w->wake = {b, a};
    log.clear();
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"w.Update", "b.OnEnable", "a.OnEnable", "b.Update", "a.LateUpdate",
                                             "w.LateUpdate", "b.LateUpdate"}));
    a->SetActive(false);
    StepFrames(1);
    a->SetActive(true);
    b->SetActive(false);  // not set aside yet: no walk found it asleep
    b->SetActive(true);
    log.clear();
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "w.Update", "b.Update", "a.LateUpdate", "w.LateUpdate",
                                             "b.LateUpdate"}));
}

// A hook that tears the whole world down frees the components the loop is about to visit.
struct WorldEnder : Component {
    void Update() override { Engine::Current()->DestroyAll(); }
};

TEST_F(EngineTest, TearingEverythingDownFromAHookEndsTheLoopsSafely) {
    Make("a")->AddComponent<WorldEnder>();
    AddProbe(Make("b"), "b");
    StepFrames(1);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    log.clear();
    AddProbe(Make("c"), "c");
    StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
// A side interface outside the Component tree. TaggedRound inherits it second, so it sits at a
// different address within the object and a lookup has to convert the pointer properly.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 0;
};
struct TaggedRound : Round, Tagged {};

// Lookups by type are remembered per object: an answer must follow every change of the list,
// through base classes and side interfaces alike.
TEST_F(EngineTest, LookupsByTypeFollowAddedAndDestroyedComponents) {
    GameObject* o = Make();
    // Asking while the list is empty makes the engine remember a miss, which the added component
    // then has to overturn. The misses for Round and Tagged below do the same for the second
    // component.
    EXPECT_EQ(o->GetComponent<Shape>(), nullptr);
    auto* square = o->AddComponent<Square>();
    EXPECT_EQ(o->GetComponent<Shape>(), square);
    EXPECT_EQ(o->GetComponent<Round>(), nullptr);
    EXPECT_EQ(o->GetComponent<Tagged>(), nullptr);
    auto* round = o->AddComponent<TaggedRound>();
    round->tag = 7;
    EXPECT_EQ(o->GetComponent<Round>(), round);
    ASSERT_NE(o->GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(o->GetComponent<Tagged>()->tag, 7);
    std::vector<Shape*> shapes;
    o->GetComponents<Shape>(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{square, round}));

    Destroy(square);  // gone for lookups at once, torn down with the frame
    EXPECT_EQ(o->GetComponent<Shape>(), round);
    StepFrames(1);
    // Asked again after the frame because the list changes twice: once when square is marked and
    // once when it is really removed.
    EXPECT_EQ(o->GetComponent<Shape>(), round);
    shapes.clear();
    o->GetComponents<Shape>(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{round}));
    Destroy(round);
    StepFrames(1);
    EXPECT_EQ(o->GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(o->GetComponent<Shape>(), nullptr);

    // The child finds its parent's component; the parent's lookup is unaffected by the child's.
    GameObject* child = Make("child", o->transform());
    auto* later = o->AddComponent<Square>();
    EXPECT_EQ(child->GetComponentInParent<Shape>(), later);
    EXPECT_EQ(child->GetComponent<Shape>(), nullptr);
}

// Whether a component counts as active is kept as a flag: it must change with every input.
TEST_F(EngineTest, ActivityFollowsEnabledActiveAndDestroyed) {
    GameObject* root = Make("root");
    GameObject* mid = Make("mid", root->transform());
    GameObject* leaf = Make("leaf", mid->transform());
    auto* c = leaf->AddComponent<FixedCounter>();
    EXPECT_TRUE(c->isActiveAndEnabled());
    c->SetEnabled(false);
    EXPECT_FALSE(c->isActiveAndEnabled());
    c->SetEnabled(true);
    root->SetActive(false);
    EXPECT_FALSE(c->isActiveAndEnabled());
    // The leaf's own flag goes off while the root is already inactive. Showing the root again is
    // then not enough: the leaf and all its parents must be on, and its component enabled.
    leaf->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(c->isActiveAndEnabled());
    leaf->SetActive(true);
    EXPECT_TRUE(c->isActiveAndEnabled());

    // Moved under an inactive parent and back out.
    GameObject* off = Make("off");
    off->SetActive(false);
    leaf->transform()->SetParent(off->transform());
    EXPECT_FALSE(c->isActiveAndEnabled());
    leaf->transform()->SetParent(mid->transform());
    EXPECT_TRUE(c->isActiveAndEnabled());

    // Added to an inactive object, then the object shown.
    auto* late = off->AddComponent<FixedCounter>();
    EXPECT_FALSE(late->isActiveAndEnabled());
    off->SetActive(true);
    EXPECT_TRUE(late->isActiveAndEnabled());

    Destroy(root);  // marked: no longer active, though torn down only at the frame's end
    EXPECT_FALSE(c->isActiveAndEnabled());
    Destroy(late);
    EXPECT_FALSE(late->isActiveAndEnabled());
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    auto* f = Make()->AddComponent<FixedCounter>();
    // 60 frames make one second, which holds 50 fixed steps of 0.02 s. With the time scale at
    // zero, 60 more frames add none.
    StepFrames(60);
    EXPECT_EQ(f->fixed, 50);
    EXPECT_FLOAT_EQ(f->seenDt, 0.02f);
    Time::setTimeScale(0);
    StepFrames(60);
    EXPECT_EQ(f->fixed, 50);
}

TEST_F(EngineTest, FrameTimeIsCappedAndScaled) {
    // A 2 s frame moves scaled time by only 1/3 s, while unscaled time keeps the full 2 s. The
    // next frame adds 0.1 * 0.5 = 0.05 s scaled and 0.1 s real, which gives the totals 0.383 and
    // 2.1.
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
    // The world offset from a is (5-1, 0-2, 0-3) = (4, -2, -3). Undoing the 90 degree turn about y
    // gives (3, -2, 4), and halving for the scale gives (1.5, -1, 2).
    EXPECT_NEAR(lp.x, 1.5f, 1e-4);
    EXPECT_NEAR(lp.z, 2.0f, 1e-4);
    // Moving a from x = 1 to x = 0 carries b along by the same -1, from 5 to 4.
    a->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(b->transform()->position().x, 4, 1e-4);
}

// What a transform keeps of its world placement (position, the normalised rotation and its
// inverse) must follow every change up its chain: read after each change, a chain gives what a
// chain built fresh with the same local placements gives (to rounding: setting a rotation
// normalises it again).
TEST_F(EngineTest, KeptPlacementsFollowEveryChangeUpTheChain) {
    struct Chain {
        Transform *top, *mid, *leaf;
    };
    auto build = [&](const Chain* like) {
        Chain c{Make("top")->transform(), nullptr, nullptr};
        c.mid = Make("mid", c.top)->transform();
        c.leaf = Make("leaf", c.mid)->transform();
        const Transform* from[] = {like ? like->top : nullptr, like ? like->mid : nullptr,
                                   like ? like->leaf : nullptr};
        Transform* to[] = {c.top, c.mid, c.leaf};
        for (int i = 0; i < 3; ++i) {
            to[i]->SetLocalPosition(from[i] ? from[i]->localPosition() : Vector3{1.0f + i, 0.5f, -2.0f});
            to[i]->SetLocalRotation(from[i] ? from[i]->localRotation() : Quaternion::Euler(10.0f * i, 35, 5));
            to[i]->SetLocalScale(from[i] ? from[i]->localScale() : Vector3{1.5f, 1, 0.5f});
        }
        return c;
    };
    Chain kept = build(nullptr);
    const Vector3 point{0.3f, -1.2f, 2.7f};
    auto read = [&](const Chain& c) {
        std::vector<float> v;
        auto add = [&](auto q) {
            for (float f : {q.x, q.y, q.z}) v.push_back(f);
            if constexpr (std::is_same_v<decltype(q), Quaternion>) v.push_back(q.w);
        };
        add(c.leaf->position());
        add(c.leaf->rotation());
        add(c.leaf->TransformPoint(point));
        add(c.leaf->InverseTransformPoint(point));
        add(c.mid->rotation());
        add(c.mid->InverseTransformPoint(point));
        add(c.top->InverseTransformPoint(point));
        return v;
    };
    read(kept);
    auto turnMidTwice = [&] {
        kept.mid->Rotate({0, 30, 0});
        kept.mid->Rotate({15, 0, 0});  // already out of date: not marked again
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"top turned", [&] { kept.top->SetLocalRotation(Quaternion::Euler(0, 80, 20)); }},
        {"top moved",
         [&] {
             kept.top->SetPosition({4, 0, 1});
         }},
        {"mid turned twice unread", turnMidTwice},
        {"leaf turned in the world", [&] { kept.leaf->SetRotation(Quaternion::Euler(5, 200, 0)); }},
        {"mid scaled",
         [&] {
             kept.mid->SetLocalScale({2, 2, 3});
         }},
        {"leaf moved", [&] { kept.leaf->SetLocalPosition({-1, 2, 0.25f}); }},
        {"top moved after the leaf moved", [&] { kept.top->SetPosition({-3, 1, 2}); }},
        // The leaf reads its parent while that is a root, whose rotation is its local one.
        {"mid made a root, read, turned and put back",
         [&] {
             kept.mid->SetParent(nullptr);
             (void)kept.leaf->position();
             kept.mid->SetLocalRotation(Quaternion::Euler(40, 10, 0));
             (void)kept.leaf->position();
             kept.mid->SetParent(kept.top);
         }},
        {"leaf moved under a new parent", [&] { kept.leaf->SetParent(kept.top); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        Chain fresh = build(&kept);
        if (kept.leaf->parent() == kept.top) fresh.leaf->SetParent(fresh.top, false);
        const std::vector<float> got = read(kept), want = read(fresh);
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "value " << i;
    }
}

// A parent moved again and again leaves what nobody read marked: whatever of its subtree is
// read at last, at any depth, and a child that came meanwhile, stands where the last move put it.
TEST_F(EngineTest, ChildrenLeftUnreadFollowEveryMoveWhenReadAtLast) {
    Transform* top = Make("top")->transform();
    Transform* mid = Make("mid", top)->transform();
    Transform* leaf = Make("leaf", mid)->transform();
    mid->SetLocalPosition({0, 1, 0});
    leaf->SetLocalPosition({0, 0, 2});
    auto near = [](Vector3 got, Vector3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
        EXPECT_NEAR(got.z, want.z, 1e-5f);
    };
    top->SetPosition({1, 0, 0});
    near(mid->position(), {1, 1, 0});  // the leaf stays unread
    top->SetPosition({2, 0, 0});
    top->SetPosition({3, 0, 0});
    near(leaf->position(), {3, 1, 2});
    top->SetPosition({4, 0, 0});
    Transform* late = Make("late", top)->transform();
    late->SetLocalPosition({0, 0, -1});
    mid->SetPosition({4, 5, 0});
    top->SetPosition({6, 0, 0});
    near(late->position(), {6, 0, -1});
    near(leaf->position(), {6, 5, 2});
}

// A child of a root sets a world rotation through the root's inverse, which the root keeps:
// every turn of the root, however it is made, must reach it.
TEST_F(EngineTest, AWorldRotationSetUnderARootFollowsTheRootsTurns) {
    Transform* top = Make("top")->transform();
    Transform* child = Make("child", top)->transform();
    const Quaternion want = Quaternion::Euler(10, 45, 0);
    const std::pair<const char*, std::function<void()>> turns[] = {
        {"local rotation", [&] { top->SetLocalRotation(Quaternion::Euler(0, 80, 20)); }},
        {"euler angles", [&] { top->SetLocalEulerAngles({0, -30, 10}); }},
        {"rotated", [&] { top->Rotate({0, 90, 0}); }},
        {"made a root from a turned parent",
         [&] {
             Transform* other = Make("other")->transform();
             other->SetLocalRotation(Quaternion::Euler(0, 0, 70));
             top->SetParent(other, false);
             top->SetParent(nullptr);
         }},
    };
    for (const auto& [name, turn] : turns) {
        SCOPED_TRACE(name);
        child->SetRotation(want);
        turn();
        child->SetRotation(want);
        EXPECT_LT(Quaternion::Angle(child->rotation(), want), 0.01f);
    }
}

// A parent taken out of its chain where it stands locally turns and moves in the world without
// a local change: what its child kept from the old chain must go.
TEST_F(EngineTest, AChildFollowsItsParentMadeARootInPlace) {
    Transform* top = Make("top")->transform();
    Transform* mid = Make("mid", top)->transform();
    Transform* leaf = Make("leaf", mid)->transform();
    top->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    top->SetLocalPosition({3, 0, 0});
    mid->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    mid->SetLocalPosition({1, 0, 0});
    leaf->SetLocalPosition({0, 0, 2});
    (void)leaf->position();
    mid->SetParent(nullptr, false);
    const Vector3 want =
        mid->localPosition() + mid->localRotation() * Vector3::Scale(mid->localScale(), leaf->localPosition());
    EXPECT_EQ(leaf->position(), want);
    EXPECT_EQ(leaf->rotation(), (mid->localRotation() * leaf->localRotation()).normalized());
}

// A setter that leaves the local value as it was, to the bit, marks nothing; one that changes a
// single bit (a zero's sign) is a change like any other: stored, marked, and seen below.
TEST_F(EngineTest, ASetterThatChangesNoBitMarksNothing) {
    const Vector3 negZero{-0.0f, 2, 3};
    const struct Case {
        const char* name;
        std::function<void(Transform*)> same, signFlipped;
        std::function<bool(const Transform*)> flipped;
    } cases[] = {
        {"local position", [](Transform* t) { t->SetLocalPosition({0, 2, 3}); },
         [&](Transform* t) { t->SetLocalPosition(negZero); },
         [](const Transform* t) { return std::signbit(t->localPosition().x); }},
        {"world position", [](Transform* t) { t->SetPosition({0, 2, 3}); },
         [&](Transform* t) { t->SetPosition(negZero); },
         [](const Transform* t) { return std::signbit(t->localPosition().x); }},
        {"local scale", [](Transform* t) { t->SetLocalScale({0, 2, 3}); },
         [&](Transform* t) { t->SetLocalScale(negZero); },
         [](const Transform* t) { return std::signbit(t->localScale().x); }},
        {"local rotation", [](Transform* t) { t->SetLocalRotation({0, 0.6f, 0, 0.8f}); },
         [](Transform* t) { t->SetLocalRotation({-0.0f, 0.6f, 0, 0.8f}); },
         [](const Transform* t) { return std::signbit(t->localRotation().x); }},
        {"world rotation", [](Transform* t) { t->SetRotation({0, 0.6f, 0, 0.8f}); },
         [](Transform* t) { t->SetRotation({-0.0f, 0.6f, 0, 0.8f}); },
         [](const Transform* t) { return std::signbit(t->localRotation().x); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = Make("t")->transform();
        Transform* child = Make("child", t)->transform();
        child->SetLocalPosition({1, 0, 0});
        c.same(t);
        const Vector3 before = child->position();
        const uint64_t version = child->WorldVersion();
        c.same(t);
        EXPECT_EQ(child->WorldVersion(), version);
        EXPECT_EQ(child->position(), before);
        c.signFlipped(t);
        EXPECT_TRUE(c.flipped(t));
        EXPECT_NE(child->WorldVersion(), version);
        // A real change after the idle ones still reaches the child.
        t->SetLocalPosition({5, 5, 5});
        EXPECT_NEAR(child->position().y, 5, 1e-4f);
    }
}

TEST_F(EngineTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    engine.RegisterScene("A", [](Scene&) { GameObject::Create("inA"); });
    engine.RegisterScene("B", [](Scene&) { GameObject::Create("inB"); });
    engine.LoadScene("A");
    GameObject* keeper = Make("keeper");
    // Marks keeper to outlive the scene change; inA gets no such mark and is gone once B has
    // replaced A.
    DontDestroyOnLoad(keeper);
    Ref<GameObject> keep(keeper);
    engine.LoadScene("B");
    StepFrames(1);
    std::vector<std::string> names;
    engine.ForEachObject([&](GameObject* o) { names.push_back(o->name); });
    EXPECT_EQ(names, (std::vector<std::string>{"keeper", "inB"}));
    EXPECT_TRUE(keep);
    EXPECT_EQ(engine.GetActiveScene()->name, "B");
    // An unknown name loads nothing: the result is null and the name appears in the error log.
    EXPECT_EQ(engine.LoadScene("missing"), nullptr);
    EXPECT_TRUE(Debug::Contains("missing", LogLevel::Error));
}

}  // namespace
