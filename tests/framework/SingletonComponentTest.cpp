/*
 * Checks two kinds of one-per-class object: components that register when added to a game object,
 * and plain objects made on request. The component tests add and destroy objects in a headless
 * world, look up the registered instance at once, then step frames so that pending destruction and
 * waiting coroutines can finish. The order of steps matters, since a registration is dropped
 * inside Destroy while the teardown ends later. For the plain singletons, it matters which request
 * comes first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/ComponentBase.h"
#include "framework/KestoSingletonComponent.h"
#include "framework/OrrinSingletonComponent.h"
#include "framework/Singleton.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "support/HeadlessWorld.h"

using namespace platform;

namespace {

struct LoaderService : KestoUL::Behaviour::SingletonComponent<LoaderService> {
    int id = 0;
};

struct DialogService : Orrin::ORUL::Utils::SingletonComponent<DialogService> {};

struct Plain : Component {};

class SingletonComponentTest : public testing_support::HeadlessWorld {
  protected:
    LoaderService* AddLoader(int id) {
        GameObject* obj = Make("loader");
        auto* s = obj->AddComponent<LoaderService>();
        // The id is set once AddComponent has returned, so whatever the component does on being
        // added still sees 0.
        s->id = id;
        return s;
    }
};

TEST_F(SingletonComponentTest, TheFirstInstanceWinsAndSurvivesSceneLoads) {
    engine.RegisterScene("A", [this](Scene&) { AddLoader(1); });
    engine.RegisterScene("B", [this](Scene&) { AddLoader(2); });
    engine.LoadScene("A");
    LoaderService* first = LoaderService::Inst();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1);
    engine.LoadScene("B");  // B brings a second copy
    // A frame must pass before the count below, so that the removal of the second copy is
    // complete.
    StepFrames(1);
    EXPECT_EQ(LoaderService::Inst(), first);
    // Living in the persistent scene is what keeps the first copy alive when B replaces A.
    EXPECT_EQ(first->gameObject()->scene(), engine.PersistentScene());
    int alive = 0;
    engine.ForEachObject([&](GameObject* o) {
        if (o->GetComponent<LoaderService>()) ++alive;
    });
    EXPECT_EQ(alive, 1);
}

TEST_F(SingletonComponentTest, DestroyingTheRegisteredInstanceClearsItAndCheckInstWaitsForTheNext) {
    LoaderService* first = AddLoader(1);
    Destroy(first->gameObject());
    // No frame has passed yet: the registration is cleared within the Destroy call.
    EXPECT_EQ(LoaderService::Inst(), nullptr);
    StepFrames(1);
    bool ready = false;
    struct Local {
        // The pointer parameter is copied into the coroutine's own frame and written through
        // later, so the flag it points to must outlive the wait.
        static Co AfterCheck(bool* ready) {
            co_await LoaderService::CheckInst();
            *ready = true;
        }
    };
    Plain* host = Make("host")->AddComponent<Plain>();
    host->StartCoroutine(Local::AfterCheck(&ready));
    StepFrames(5);
    EXPECT_FALSE(ready);
    LoaderService* second = AddLoader(2);
    EXPECT_EQ(LoaderService::Inst(), second);
    StepFrames(1);
    EXPECT_TRUE(ready);

    // Registered already: CheckInst ends inside the start call.
    ready = false;
    host->StartCoroutine(Local::AfterCheck(&ready));
    EXPECT_TRUE(ready);
}

TEST_F(SingletonComponentTest, ADuplicateTornDownLaterLeavesTheRegisteredOneAlone) {
    LoaderService* first = AddLoader(1);
    Destroy(first->gameObject());
    LoaderService* second = AddLoader(2);  // registers while the first is still being torn down
    // This frame ends the first one's teardown. If that cleared the registration without checking
    // whose it is, the second would be lost here.
    StepFrames(1);
    EXPECT_EQ(LoaderService::Inst(), second);
}

TEST_F(SingletonComponentTest, ComponentBaseHelpers) {
    GameObject* obj = Make("obj");
    auto* base = obj->AddComponent<KestoUL::Behaviour::ComponentBase>();
    Plain* p = base->RequireComponent<Plain>();
    EXPECT_NE(p, nullptr);
    // RequireComponent adds the component when it is missing and returns the existing one after
    // that, so the object holds two components, not three.
    EXPECT_EQ(base->RequireComponent<Plain>(), p);
    EXPECT_EQ(obj->components().size(), 2u);

    std::vector<int64_t> frames;
    base->DelayFrameMethod(0, [&] { frames.push_back(-1); });
    EXPECT_EQ(frames, std::vector<int64_t>{-1});  // at once
    base->DelayFrameMethod(2, [&] { frames.push_back(Time::frameCount()); });
    base->DelaySecondsMethod(0.5f, [&] { frames.push_back(Time::frameCount()); });
    StepSeconds(1);
    // Counted from frame 0 at 60 frames a second: a delay of 2 frames fires on frame 2, and 0.5 s
    // fires on frame 30.
    EXPECT_EQ(frames, (std::vector<int64_t>{-1, 2, 30}));

    GameObject* parent = Make("parent");
    parent->transform()->SetPosition({5, 0, 0});
    obj->transform()->SetPosition({1, 0, 0});
    base->SetParent(parent->transform());
    EXPECT_EQ(obj->transform()->parent(), parent->transform());
    // Parenting keeps the world position: the child stays at x = 1. Had the old position become an
    // offset from the parent at 5, this would read 6.
    EXPECT_EQ(obj->transform()->position(), (Vector3{1, 0, 0}));
}

TEST_F(SingletonComponentTest, InstanceIsFoundInTheScenesAndAMissingOneIsLogged) {
    EXPECT_EQ(DialogService::Instance(), nullptr);
    EXPECT_TRUE(Debug::Contains("DialogService is nothing", LogLevel::Error));

    DialogService* first = Make("dialog")->AddComponent<DialogService>();
    GameObject* copyObj = Make("dialog2");
    copyObj->AddComponent<DialogService>();
    EXPECT_EQ(DialogService::Instance(), first);
    StepFrames(1);
    EXPECT_EQ(copyObj->GetComponent<DialogService>(), nullptr);  // the copy destroyed itself

    Destroy(first->gameObject());
    StepFrames(1);
    // The same error was logged at the start of the test; without clearing it, the last check
    // would pass on the old line.
    Debug::ClearCaptured();
    EXPECT_EQ(DialogService::Instance(), nullptr);
    EXPECT_TRUE(Debug::Contains("DialogService is nothing", LogLevel::Error));
}

struct Registry : Orrin::ORUL::Utils::Singleton {
    int value = 7;
};
// There is no default constructor, so Create has to supply the argument before Instance can return
// the object.
struct Made : Orrin::ORUL::Utils::Singleton {
    explicit Made(int v) : value(v) {}
    int value;
};

TEST_F(SingletonComponentTest, PlainSingletonsExistOncePerClass) {
    using Orrin::ORUL::Utils::Singleton;
    // First requests from several threads meet at one instance.
    std::vector<std::thread> threads;
    // Sized before the threads start: each thread writes its own slot, so no lock is needed as
    // long as the vector is not resized.
    std::vector<Registry*> seen(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = Singleton::Instance<Registry>(); });
    for (auto& t : threads) t.join();
    for (Registry* r : seen) EXPECT_EQ(r, seen[0]);
    EXPECT_EQ(seen[0]->value, 7);

    Made* made = Singleton::Create<Made>(3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Singleton::Instance<Made>(), made);
    EXPECT_EQ(Singleton::Create<Made>(4), nullptr);  // a second creation fails without throwing
    EXPECT_TRUE(Debug::Contains("already created instance", LogLevel::Error));
    EXPECT_EQ(Singleton::Instance<Made>()->value, 3);
    // The instance made through Instance counts as well, so Create refuses a second one.
    EXPECT_EQ(Singleton::Create<Registry>(), nullptr);
}

}  // namespace
