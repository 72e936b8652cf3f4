/*
 * Drives scene changes through LoadingManager and checks the covers, the loading icon, the scene
 * order and the analytics events. A change starts from a component in the current scene, passes
 * through the scene "Empty" to the target, and keeps its cover up until EndChangeScene is run from
 * the new scene. Requests made in between are dropped, so a test must end one change before it
 * starts the next. An app launch uses the logo cover and delays the icon.
 */
#include "framework/LoadingManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ICommonServices.h"
#include "framework/KestoCommon.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/Service.h"
#include "support/HeadlessWorld.h"

namespace {

struct Host : platform::Component {};

// Overrides just the calls these tests count; the interface has default bodies for the others.
// Event parameters are dropped, so events are compared by name.
struct RecordingServices final : ICommonServices {
    std::vector<std::string> events;
    int soundUnloads = 0;
    void SendDirectEvent(const std::string& name, const std::vector<KestoDirectLogParam>&) override {
        events.push_back(name);
    }
    void SendLog(const std::string& key) override { events.push_back("log:" + key); }
    void UnloadSoundDataAll() override { ++soundUnloads; }
};

class LoadingManagerTest : public testing_support::HeadlessWorld {
  protected:
    LoadingManagerTest() {
        KestoCommon::ResetServices();
        platform::Service<ICommonServices>::Install(&services);
        for (const char* name : {"A", "B", "Empty"}) {
            engine.RegisterScene(name, [this, name](platform::Scene&) {
                built.push_back(name);
                platform::GameObject::Create(std::string(name) + "-root");
            });
        }
        engine.LoadScene("A");
        // Loading A ran its builder too. Clearing the list leaves only the scenes that the manager
        // loads.
        built.clear();
        manager = Make("LoadingManager")->AddComponent<LoadingManager>();
    }
    ~LoadingManagerTest() override {
        platform::Service<ICommonServices>::Uninstall(&services);
        KestoCommon::ResetServices();
    }

    // A caller in the current scene, as a screen or controller would be.
    platform::Coroutine Change(const char* scene, float fadeTime, bool isForce,
                               std::optional<SceneData::Param> param = std::nullopt) {
        // The host belongs to the active scene and is destroyed with it. The Ref then turns false,
        // which lets a test show that a change outlives its caller.
        Host* host = Make("caller")->AddComponent<Host>();
        caller = host;
        return host->StartCoroutine(manager->BeginChangeScene(scene, std::move(param), fadeTime, isForce));
    }
    // Makes a new host on each call, because hosts from before a scene change are gone.
    void End(float fadeTime) {
        Make("ender")->AddComponent<Host>()->StartCoroutine(manager->EndChangeScene(fadeTime));
    }
    std::string Active() const { return engine.GetActiveScene()->name; }

    LoadingManager* manager;
    platform::Ref<Host> caller;
    RecordingServices services;
    std::vector<std::string>& events = services.events;
    std::vector<std::string> built;
    int& soundUnloads = services.soundUnloads;
};

}  // namespace

TEST_F(LoadingManagerTest, ChangesThroughTheTransitSceneBehindTheCoverUntilTheNewSceneEndsIt) {
    Change("B", 0.25f, false, SceneData::Param{{"stage", "3"}});
    // The fade-in starts inside the call.
    EXPECT_TRUE(manager->IsLoading());
    EXPECT_TRUE(manager->LoadingObject()->activeSelf());
    EXPECT_TRUE(manager->FadeObject()->activeSelf());
    EXPECT_FALSE(manager->FadeLogoObject()->activeSelf());
    EXPECT_TRUE(manager->FadeAnimator()->IsTriggerSet("FadeIn"));
    EXPECT_TRUE(built.empty());

    StepSeconds(1);
    // A fade of 0.25 seconds plays the cover at twice its own speed, which the zero-fade test
    // shows to be 1.
    EXPECT_FLOAT_EQ(manager->FadeAnimatorSpeed(), 2.0f);
    EXPECT_EQ(built, (std::vector<std::string>{"Empty", "B"}));
    EXPECT_EQ(Active(), "B");
    // The manager starts out with this name and does not take it from the active scene, which is A
    // here.
    EXPECT_EQ(manager->PreviousName(), "Title");
    EXPECT_EQ(manager->CurrentName(), "B");
    EXPECT_EQ(manager->GetSceneParam().at("stage"), "3");
    EXPECT_EQ(soundUnloads, 1);
    EXPECT_TRUE(platform::Debug::Contains("LoadScene Empty"));
    EXPECT_TRUE(platform::Debug::Contains("LoadScene B"));
    // The caller went with scene A; the change went on without it and the cover stays up.
    EXPECT_FALSE(caller);
    EXPECT_TRUE(manager->IsLoading());
    EXPECT_TRUE(manager->FadeObject()->activeSelf());

    // Ending hides the icon at once, but the change counts as running until the cover has faded:
    // still loading after 0.3 seconds of a 0.5 second fade, finished by 0.7.
    End(0.5f);
    EXPECT_FALSE(manager->LoadingObject()->activeSelf());
    EXPECT_TRUE(manager->FadeAnimator()->IsTriggerSet("FadeOut"));
    StepSeconds(0.3f);
    EXPECT_TRUE(manager->IsLoading());
    StepSeconds(0.4f);
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FALSE(manager->FadeObject()->activeSelf());
    EXPECT_TRUE(events.empty());  // only the launch load reports to analytics
}

TEST_F(LoadingManagerTest, IgnoresTheActiveSceneUnlessForcedAndAnyRequestDuringAChange) {
    Change("A", 0.5f, false);
    EXPECT_FALSE(manager->IsLoading());
    StepSeconds(2);
    EXPECT_TRUE(built.empty());

    Change("B", 0.5f, false);
    // Force overrides the check for the active scene, not the one for a running change, so this
    // request leaves no trace in the built list.
    Change("A", 0.5f, true);  // while the first change runs
    StepSeconds(2);
    EXPECT_EQ(built, (std::vector<std::string>{"Empty", "B"}));
    // The first change has to be ended, or the forced restart below would be dropped as well.
    End(0);
    StepSeconds(0.2f);

    // A forced restart reloads the active scene.
    Change("B", 0.5f, true);
    StepSeconds(2);
    EXPECT_EQ(built, (std::vector<std::string>{"Empty", "B", "Empty", "B"}));
    EXPECT_EQ(manager->PreviousName(), manager->CurrentName());
    EXPECT_TRUE(manager->GetSceneParam().empty());
}

TEST_F(LoadingManagerTest, ZeroFadeTimeKeepsTheCoverAtItsOwnSpeed) {
    Change("B", 0, false);
    StepFrames(4);
    EXPECT_FLOAT_EQ(manager->FadeAnimatorSpeed(), 1.0f);
    EXPECT_EQ(Active(), "B");
}

// Each case must produce the full event list in order, with the icon event in between only when
// the load lasted beyond five seconds.
TEST_F(LoadingManagerTest, TheLaunchLoadShowsTheIconOnlyAfterFiveSeconds) {
    struct Case {
        float secondsBeforeEnd;
        bool icon;
        const char* endEvent;
    } cases[] = {{1.0f, false, "app_launch_end_loading_no_loading_icon"},
                 {6.0f, true, "app_launch_end_loading_show_loading_icon"}};
    for (const auto& c : cases) {
        events.clear();
        // Set again for each case, because ending a launch load clears it.
        manager->IsAppLaunch = true;
        // The first case leaves B active, and an unforced request for the active scene is ignored,
        // so the second case has to go to A.
        Change(c.secondsBeforeEnd > 2 ? "A" : "B", 0.5f, false);
        EXPECT_FALSE(manager->LoadingObject()->activeSelf());
        EXPECT_TRUE(manager->FadeLogoObject()->activeSelf());
        EXPECT_FALSE(manager->FadeObject()->activeSelf());
        EXPECT_TRUE(manager->FadeLogoAnimator()->IsTriggerSet("FadeIn"));
        StepSeconds(c.secondsBeforeEnd);
        EXPECT_EQ(manager->LoadingObject()->activeSelf(), c.icon) << c.secondsBeforeEnd;
        StepSeconds(1);  // still counting while nobody ended it: the icon is shown once
        End(0.5f);
        EXPECT_FALSE(manager->LoadingObject()->activeSelf());
        EXPECT_FALSE(manager->IsAppLaunch);
        // The logo cover is still up 0.9 seconds after the end and gone by 1.1, although the fade
        // time passed is 0.5.
        StepSeconds(0.9f);
        EXPECT_TRUE(manager->FadeLogoObject()->activeSelf());
        StepSeconds(0.2f);
        EXPECT_FALSE(manager->FadeLogoObject()->activeSelf());
        EXPECT_FALSE(manager->IsLoading());

        std::vector<std::string> expected = {"app_launch_start_loading", "log:Event_0010_Splash"};
        if (c.icon) expected.push_back("app_launch_show_loading_icon");
        expected.push_back(c.endEvent);
        EXPECT_EQ(events, expected) << c.secondsBeforeEnd;
    }
}

TEST_F(LoadingManagerTest, ARestartShowsNoIconWhenTheCallerHidesItAtOnce) {
    Change("A", 0.5f, true);
    // Called while the change is still starting. The load must not bring the icon back later,
    // though the change itself goes on.
    manager->HideLoading();
    StepSeconds(2);
    EXPECT_FALSE(manager->LoadingObject()->activeSelf());
    EXPECT_TRUE(manager->IsLoading());
}

TEST_F(LoadingManagerTest, SceneDataSetParamMergesAndReplaces) {
    SceneData data;
    SceneData::Param first{{"a", "1"}, {"b", "2"}};
    SceneData::Param second{{"b", "3"}, {"c", "4"}};
    // Keys merge and the later value wins, so b goes from 2 to 3 while a stays. A null pointer
    // changes nothing.
    data.SetParam(&first);
    data.SetParam(&second);
    data.SetParam(nullptr);
    EXPECT_EQ(data.param, (SceneData::Param{{"a", "1"}, {"b", "3"}, {"c", "4"}}));
    data.Clear();
    EXPECT_TRUE(data.param.empty());
}

TEST_F(LoadingManagerTest, ASecondManagerDestroysItselfAndLookupFindsTheFirst) {
    platform::Ref<LoadingManager> copy = Make("copy")->AddComponent<LoadingManager>();
    StepFrames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(LoadingManager::Inst(), manager);
}
