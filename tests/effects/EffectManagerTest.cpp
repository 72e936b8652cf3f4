/*
 * Drives EffectManager on a stepped clock and checks what it places, on which layer, and how long
 * it lasts. Templates are functions that build an object under a given parent, so the tests supply
 * named stand-alone objects and recognise them by name. Objects that may be destroyed are watched
 * through Ref handles, which read as empty once the object is gone. The later tests cover the
 * labels kept per id and the Fade helper, whose alpha moves as the clock is stepped.
 */
#include "effects/EffectManager.h"

#include <gtest/gtest.h>

#include "../support/HeadlessWorld.h"
#include "platform/Time.h"

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vector3;

namespace {

class EffectManagerTest : public testing_support::HeadlessWorld {
  protected:
    // The manager needs its three layers before it can place anything on them: the world, the
    // front of the screen and the back of the screen. Tests compare an effect's parent with these
    // transforms.
    EffectManagerTest() {
        fx = Make("effects")->AddComponent<EffectManager>();
        fx->EffectStage = Make("world")->transform();
        fx->EffectStage2D = Make("front")->transform();
        fx->EffectStage2DBack = Make("back")->transform();
    }
    static Template Named(const char* name) {
        // The lambda copies the pointer, not the characters, so the name must outlive the
        // template; string literals do.
        return [name](Transform* parent) { return GameObject::Create(name, parent); };
    }
    EffectManager* fx = nullptr;
};

TEST_F(EffectManagerTest, FlyTextRisesTheFullHeightByTheTimeItIsRemoved) {
    fx->FlyTxtList = {Named("fly0")};
    Ref<GameObject> text = fx->CreateFlyText("$20", {10, 5, 0}, 0, 1);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->name, "fly0");
    EXPECT_EQ(text->transform()->parent(), fx->EffectStage2DBack.get());
    EXPECT_EQ(text->GetComponent<FlyText>()->Text, "$20");
    EXPECT_FLOAT_EQ(text->transform()->localPosition().y, 5);

    // The label starts at y 5, and the huge first step lets the first frame pass the slowing-down
    // check, which has no earlier step to compare with.
    float last = 5, lastStep = 1e9f;
    // One second is 60 frames: the label must live through frames 1 to 59 and go on the 60th,
    // which is stepped after the loop.
    for (int frame = 1; frame < 60; ++frame) {
        StepFrames(1);
        ASSERT_TRUE(text) << "gone early, at frame " << frame;
        const float y = text->transform()->localPosition().y;
        EXPECT_GT(y, last) << "frame " << frame;
        EXPECT_LE(y - last, lastStep + 1e-3f) << "it slows down as it rises";
        lastStep = y - last;
        last = y;
    }
    // The rise is 200 units, from 5 to 205. It is practically complete one frame before removal
    // because the motion has slowed almost to nothing by then.
    EXPECT_NEAR(last, 205, 0.01f);
    EXPECT_FLOAT_EQ(text->transform()->localPosition().x, 10);
    StepFrames(1);
    EXPECT_FALSE(text) << "removed after its one second";
}

TEST_F(EffectManagerTest, FlyTextLifetimes) {
    struct Case {
        float destroyTime;
        float checkAt;  // seconds
        bool alive;
        float rise;
    };
    // A rise of -1 means the height is not checked. The pairs around 0.5 and 2 seconds show the
    // label alive before its time and gone exactly at it.
    const Case cases[] = {
        {0.5f, 0.4f, true, -1},
        {0.5f, 0.5f, false, -1},
        {2, 1.5f, true, -1},
        {2, 2, false, -1},
        // Without a lifetime it rises over a second and stays.
        {0, 1, true, 200},
        {0, 10, true, 200},
    };
    for (const Case& c : cases) {
        Ref<GameObject> text = fx->CreateFlyText("t", {}, 0, c.destroyTime);
        StepSeconds(c.checkAt);
        EXPECT_EQ(static_cast<bool>(text), c.alive) << c.destroyTime << " at " << c.checkAt;
        if (text && c.rise >= 0) {
            EXPECT_NEAR(text->transform()->localPosition().y, c.rise, 1e-3f);
        }
        // Labels that outlive their check are removed here, so one case leaves nothing behind for
        // the next.
        if (text) platform::Destroy(text.get());
        StepFrames(1);
    }
}

TEST_F(EffectManagerTest, FlyTextHoldsWhileTheGameClockIsPaused) {
    Ref<GameObject> text = fx->CreateFlyText("t", {}, 0, 1);
    StepSeconds(0.5f);
    const float y = text->transform()->localPosition().y;
    platform::Time::setTimeScale(0);
    StepSeconds(3);
    ASSERT_TRUE(text) << "a paused clock holds its removal too";
    EXPECT_FLOAT_EQ(text->transform()->localPosition().y, y);
    platform::Time::setTimeScale(1);
    // Half a second had passed before the pause, so 0.6 more makes 1.1 seconds of game time, past
    // the lifetime of 1. The three paused seconds count for nothing.
    StepSeconds(0.6f);
    EXPECT_FALSE(text);
}

TEST_F(EffectManagerTest, FlyTextTemplateChoice) {
    fx->FlyTxt = Named("single");
    // Index 0 has a template, index 1 is an empty entry and 7 is past the end; the last two both
    // fall back to FlyTxt.
    fx->FlyTxtList = {Named("list0"), nullptr};
    EXPECT_EQ(fx->CreateFlyText("a", {}, 0, 1)->name, "list0");
    EXPECT_EQ(fx->CreateFlyText("b", {}, 1, 1)->name, "single") << "an id without a template";
    EXPECT_EQ(fx->CreateFlyText("c", {}, 7, 1)->name, "single");
    fx->FlyTxt = nullptr;
    // With an id below zero and no fallback template, a label is still made, complete with its
    // FlyText component.
    GameObject* plain = fx->CreateFlyText("d", {}, -1, 1);
    ASSERT_NE(plain->GetComponent<FlyText>(), nullptr);
    EXPECT_EQ(plain->GetComponent<FlyText>()->Text, "d");
}

TEST_F(EffectManagerTest, EffectsGoOnTheirLayerAndAreDestroyedAfterTheirTime) {
    // The world layer sits away from the origin: a world effect keeps its world position.
    fx->EffectStage->SetPosition({100, 0, 0});
    Transform* custom = Make("custom")->transform();
    struct Case {
        const char* what;
        GameObject* obj;
        Transform* parent;
        Vector3 local;
        float life;
    };
    const Template eff = Named("eff");
    Transform* world = fx->EffectStage.get();
    Transform* front = fx->EffectStage2D.get();
    Transform* back = fx->EffectStage2DBack.get();
    // The world layer stands at x 100, so a world position of {1, 2, 3} becomes local {-99, 2, 3},
    // and x 101 becomes 1. Positions for the screen layers and for a custom parent are taken as
    // local ones. A life of 0 means the effect is never removed.
    Case cases[] = {
        {"world", fx->SetEffect(eff, {1, 2, 3}, 2), world, {-99, 2, 3}, 2},
        {"front", fx->SetEffect2D(eff, Vector3{4, 5, 0}, 1), front, {4, 5, 0}, 1},
        {"custom", fx->SetEffect2D(eff, custom, {6, 7, 0}, 0.5f), custom, {6, 7, 0}, 0.5f},
        {"origin", fx->SetEffect2D(eff, custom, 1.5f), custom, {0, 0, 0}, 1.5f},
        {"queued back", fx->SetQueueEffect({EffLayer::UIBack, eff, {8, 9, 0}, 1}), back, {8, 9, 0}, 1},
        {"queued front", fx->SetQueueEffect({EffLayer::UI, eff, {1, 1, 0}, 1}), front, {1, 1, 0}, 1},
        {"queued world", fx->SetQueueEffect({EffLayer::World, eff, {101, 0, 0}, 1}), world, {1, 0, 0}, 1},
        {"kept", fx->SetEffect(eff, {}, 0), world, {-100, 0, 0}, 0},
    };
    // The raw pointers in the cases are not usable after removal, so the handles take over before
    // the clock moves.
    std::vector<Ref<GameObject>> refs;
    for (Case& c : cases) {
        ASSERT_NE(c.obj, nullptr) << c.what;
        EXPECT_EQ(c.obj->transform()->parent(), c.parent) << c.what;
        EXPECT_EQ(c.obj->transform()->localPosition(), c.local) << c.what;
        refs.emplace_back(c.obj);
    }
    for (float t = 0.25f; t <= 3; t += 0.25f) {
        StepSeconds(0.25f);
        for (size_t i = 0; i < refs.size(); ++i) {
            // The small margin absorbs rounding in t. An effect with life 0.5 is due from the
            // second quarter-second step on.
            const bool due = cases[i].life > 0 && t + 1e-3f >= cases[i].life;
            EXPECT_EQ(static_cast<bool>(refs[i]), !due) << cases[i].what << " at " << t;
        }
    }
}

TEST_F(EffectManagerTest, UnsetTemplatesPlaceNothingAndQueueingOnlyKeeps) {
    EXPECT_EQ(fx->SetEffect(nullptr, {}, 1), nullptr);
    EXPECT_EQ(fx->SetEffect2D(nullptr, Vector3{}, 1), nullptr);
    EXPECT_EQ(fx->SetQueueEffect({EffLayer::UI, nullptr, {}, 1}), nullptr);
    // The object count shows that queueing stores the data without building anything.
    const size_t before = engine.ObjectCount();
    fx->QueueEffect({EffLayer::World, Named("later"), {1, 2, 3}, 4});
    ASSERT_EQ(fx->QueueEffList.size(), 1u);
    EXPECT_EQ(fx->QueueEffList[0].DestroyTime, 4);
    EXPECT_EQ(EffData{}.DestroyTime, 1);
    EXPECT_EQ(engine.ObjectCount(), before);
}

TEST_F(EffectManagerTest, TmpTextIsReusedPerIdUntilDestroyed) {
    // Counts template calls, which tells a reused label from a new one even where the returned
    // pointers could not.
    int made = 0;
    fx->TmpText = [&made](Transform* parent) {
        ++made;
        return GameObject::Create("tmp", parent);
    };
    EffectText* a = fx->SetTmpText("first", 3);
    EffectText* b = fx->SetTmpText("second", 3);
    EXPECT_EQ(a, b);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(b->Text, "second");
    EXPECT_TRUE(b->Bold);
    EXPECT_EQ(b->transform()->parent(), fx->EffectStage2D.get());
    // A different id gets its own label, which brings the count to two.
    EXPECT_NE(fx->SetTmpText("other", 4), a);

    // This handle follows the label itself, since the manager's lookup stops finding it as soon as
    // its removal is requested.
    Ref<EffectText> old = a;
    fx->DestroyTutorialText(3, 1);
    EXPECT_EQ(fx->TmpTextOf(3), nullptr) << "the id is forgotten at once";
    StepSeconds(0.5f);
    EXPECT_TRUE(old);
    StepSeconds(0.5f);
    EXPECT_FALSE(old);
    fx->DestroyTutorialText(3, 0);  // no longer known: nothing happens
    EXPECT_NE(fx->SetTmpText("again", 3), nullptr);
    // One label for the first use of id 3, one for id 4 and one for id 3 again after its removal
    // make three.
    EXPECT_EQ(made, 3);

    // A label destroyed by someone else is made afresh rather than followed.
    platform::Destroy(fx->TmpTextOf(4)->gameObject());
    EffectText* fresh = fx->SetTmpText("back", 4);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Text, "back");
    EXPECT_EQ(made, 4);
}

TEST_F(EffectManagerTest, FadeInAndOutTweenTheAlphaLinearly) {
    // The alpha given here is the peak of the fade; the image itself starts at 0.
    const platform::Color black{0, 0, 0, 0.8f};
    EffectManager::Fade fade(Named("fade"), black);
    FadeImage* img = fade.Image();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->transform()->parent(), fx->EffectStage2DBack.get());
    EXPECT_FLOAT_EQ(img->Color.a, 0);

    fade.In(1);
    StepSeconds(0.5f);
    // Halfway through a one-second fade the alpha is half of 0.8. The tolerance covers about a
    // frame of difference.
    EXPECT_NEAR(img->Color.a, 0.4f, 0.02f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(img->Color.a, 0.8f);

    fade.Out(2);
    StepSeconds(0.5f);
    // A quarter of the two-second fade has passed: 0.8 × 0.75 = 0.6.
    EXPECT_NEAR(img->Color.a, 0.6f, 0.02f);
    // A new tween takes over from the running one.
    fade.In(1);
    // The replaced fade-out would have ended 2.1 seconds after its start with alpha 0, so reading
    // 0.8 here shows it no longer runs.
    StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(img->Color.a, 0.8f);

    // A duration of zero applies the end value at once, with no frame stepped in between.
    fade.Out(0);
    EXPECT_FLOAT_EQ(img->Color.a, 0);
    EXPECT_EQ(img->Color.r, 0);
}

TEST_F(EffectManagerTest, FadeTweenEndsQuietlyWhenItsImageGoes) {
    // Without a template the fade still gets an image.
    EffectManager::Fade fade(nullptr, platform::Color{1, 1, 1, 1});
    ASSERT_NE(fade.Image(), nullptr);
    fade.In(1);
    // The image goes while its tween is running, so the steps that follow exercise a tween whose
    // object no longer exists.
    platform::Destroy(fade.Image()->gameObject());
    StepSeconds(1.5f);
    EXPECT_EQ(fade.Image(), nullptr);
    fade.Out(1);  // nothing left to fade
    StepFrames(2);
}

}  // namespace
