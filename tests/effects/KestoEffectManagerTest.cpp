/*
 * Follows cash particles from a start node to a target node, from the call on KestoEffectManager,
 * through the homing component, to the emitter that holds them. The tests step frames and read the
 * emitter's particle list directly, checking count, sprite, position and rotation. Most flights
 * finish through FlyOut, which demands that particles end on the target's last known position.
 * Other cases remove or move the nodes, pause the clock or overfill the emitter.
 */
#include "effects/KestoEffectManager.h"

#include <gtest/gtest.h>

#include "../support/HeadlessWorld.h"
#include "platform/Log.h"
#include "platform/ui/RectTransform.h"

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vector3;

namespace {

class KestoEffectManagerTest : public testing_support::HeadlessWorld {
  protected:
    // The button and the icon are about 1441 units apart (340 across, 1400 up), a distance the
    // free-flight test relies on.
    KestoEffectManagerTest() {
        mgr = KestoEffectManager::Create();
        homing = mgr->ParticleHoming();
        emitter = homing->_system.get();
        start = Make("button")->transform();
        start->SetPosition({540, 400, 0});
        target = Make("coinIcon")->transform();
        target->SetPosition({200, 1800, 0});
    }
    float MinDistanceToTarget() const {
        // With no particles the result stays at 1e9, so check the particle count first if a large
        // distance has to mean something.
        float d = 1e9f;
        for (const Particle& p : emitter->Particles())
            d = std::min(d, Vector3::Distance(p.position, homing->TargetPosition()));
        return d;
    }
    // Steps until every particle has gone, checking that each ends on the target. Returns the time.
    float FlyOut(float closeEnough = 2) {
        float t = 0;
        // The limit of 5 seconds ends the loop if particles never expire; callers that care about
        // the time compare the returned value.
        while (emitter->ParticleCount() > 0 && t < 5) {
            StepFrames(1);
            t += kFrame;
            for (const Particle& p : emitter->Particles()) {
                // A particle with no more than a frame left will be gone after the next step, so
                // this is the last chance to see where it ends.
                if (p.remainingLifetime <= kFrame) {
                    EXPECT_LT(Vector3::Distance(p.position, homing->TargetPosition()), closeEnough);
                }
            }
        }
        return t;
    }

    KestoEffectManager* mgr = nullptr;
    KestoParticleHoming* homing = nullptr;
    ParticleEmitter* emitter = nullptr;
    Transform* start = nullptr;
    Transform* target = nullptr;
};

TEST_F(KestoEffectManagerTest, ASecondInstanceDestroysItselfAndLeavesInstAlone) {
    ASSERT_EQ(KestoEffectManager::Inst(), mgr);
    EXPECT_FALSE(mgr->Initialized);
    StepFrames(1);
    EXPECT_TRUE(mgr->Initialized);
    EXPECT_EQ(KestoEffectManager::Create(), mgr);
    // The handle is needed because the component destroys itself while being added, so the plain
    // pointer is not one to keep.
    Ref<KestoEffectManager> second = Make("another")->AddComponent<KestoEffectManager>();
    EXPECT_FALSE(second);
    EXPECT_EQ(KestoEffectManager::Inst(), mgr);
}

TEST_F(KestoEffectManagerTest, NormalCashEmitsOneByOneInTheSameFrameAndNeedsBothNodes) {
    struct Case {
        const char* what;
        int count;
        bool killStart, killEnd;
        int expected;
    };
    const Case cases[] = {
        {"both nodes", 30, false, false, 30}, {"no count", 0, false, false, 0},
        {"negative", -4, false, false, 0},    {"start gone", 30, true, false, 0},
        {"end gone", 30, false, true, 0},
    };
    for (const Case& c : cases) {
        // Particles of the case before would otherwise be added to this one's count.
        emitter->Clear();
        Transform* s = Make("s")->transform();
        Transform* e = Make("e")->transform();
        if (c.killStart) platform::Destroy(s->gameObject());
        if (c.killEnd) platform::Destroy(e->gameObject());
        // Removed nodes are passed as null here; the check after the loop passes the pointer of a
        // node destroyed in the same frame instead.
        mgr->CreateHomingNormalCash(c.killStart ? nullptr : s, c.killEnd ? nullptr : e, c.count);
        // The count is read before a frame is stepped, so the whole amount has to be emitted
        // within the call.
        EXPECT_EQ(emitter->ParticleCount(), c.expected) << c.what;
        StepFrames(1);
    }
    // A start destroyed earlier in the frame reads as gone through the handle too.
    emitter->Clear();
    platform::Destroy(start->gameObject());
    mgr->CreateHomingNormalCash(start, target, 10);
    EXPECT_EQ(emitter->ParticleCount(), 0);
}

TEST_F(KestoEffectManagerTest, CashFliesFreeThenEndsOnTheTargetAndIsGone) {
    mgr->CreateHomingNormalCash(start, target, 100);
    ASSERT_EQ(emitter->ParticleCount(), 100);
    for (const Particle& p : emitter->Particles()) {
        EXPECT_EQ(p.position, start->position());
        EXPECT_EQ(emitter->SpriteName(p.sprite), homing->_spriteNormalCash);
    }
    StepSeconds(0.1f);
    // The start is about 1441 units from the target, so after 0.1 seconds of unpulled flight even
    // the nearest particle is still more than 1200 away.
    EXPECT_GT(MinDistanceToTarget(), 1200) << "before their last second nothing pulls them";
    // Rotation follows from the time left, at 1080 degrees or three turns a second: with half a
    // second left it is 540.
    for (const Particle& p : emitter->Particles()) EXPECT_FLOAT_EQ(p.rotation, p.remainingLifetime * 1080);

    const float took = FlyOut();
    // Two frames of slack allow for the longest lifetime not ending exactly on a frame.
    EXPECT_LE(took, emitter->StartLifetimeMax + 2 * kFrame);
    EXPECT_EQ(emitter->ParticleCount(), 0);
}

TEST_F(KestoEffectManagerTest, CashFollowsAMovingTarget) {
    mgr->CreateHomingSuperCash(start, target, 40);
    ASSERT_EQ(emitter->ParticleCount(), 40);
    StepSeconds(0.4f);
    // The target moves while the cash is in the air, so FlyOut then measures against the new
    // place.
    target->SetPosition({900, 100, 0});
    FlyOut();
    EXPECT_EQ(homing->TargetPosition(), (Vector3{900, 100, 0}));
}

TEST_F(KestoEffectManagerTest, ATargetDestroyedMidFlightStillGetsTheCashOnItsWay) {
    mgr->CreateHomingNormalCash(start, target, 50);
    StepSeconds(0.5f);
    // The position is copied before the destruction, as the transform cannot be asked for it
    // afterwards.
    const Vector3 last = target->position();
    platform::Destroy(target->gameObject());
    StepFrames(1);
    EXPECT_EQ(homing->Target(), nullptr);
    EXPECT_EQ(homing->TargetPosition(), last);
    FlyOut();
    // Homing ends one step after the last particle has gone, not in the step that removes it.
    StepFrames(1);
    EXPECT_FALSE(homing->IsHoming()) << "nothing left to pull and nowhere to pull it";

    // The service goes on with a new target.
    Transform* next = Make("newIcon")->transform();
    next->SetPosition({-50, 20, 0});
    mgr->CreateHomingSuperCash(start, next, 5);
    EXPECT_TRUE(homing->IsHoming());
    FlyOut();
}

TEST_F(KestoEffectManagerTest, SpritesAndTheEmitterCap) {
    mgr->CreateHomingSprite(start, target, 3, "gem");
    mgr->CreateHomingSprite(Vector3{10, 10, 0}, target, 2, "star");
    EXPECT_TRUE(platform::Debug::Contains("<color=aqua>create particle</color>"));
    // Three and two particles are appended in call order, so indexes 0 to 2 are gems and 3 to 4
    // are stars.
    ASSERT_EQ(emitter->ParticleCount(), 5);
    const auto& ps = emitter->Particles();
    EXPECT_EQ(emitter->SpriteName(ps[0].sprite), "gem") << "emitted particles keep their sprite";
    EXPECT_EQ(emitter->SpriteName(ps[4].sprite), "star");
    EXPECT_EQ(ps[4].position, (Vector3{10, 10, 0}));
    // The first sheet entry is now the latest sprite, yet the gems above kept theirs: a particle's
    // sprite does not follow later changes of this entry.
    EXPECT_EQ(emitter->SpriteSheet[0], "star");
    mgr->CreateHomingSuperCash(start, target, 1);
    // Super cash uses the same sprite as normal cash.
    EXPECT_EQ(emitter->SpriteName(emitter->Particles().back().sprite), homing->_spriteNormalCash);

    // Six particles are already in flight, and the surplus of this request is dropped at the cap.
    mgr->CreateHomingSuperCash(start, target, 5000);
    EXPECT_EQ(emitter->ParticleCount(), ParticleEmitter::kMaxParticles);
    FlyOut(5);
}

TEST_F(KestoEffectManagerTest, ParticlesWaitOutAPausedClock) {
    mgr->CreateHomingSuperCash(start, target, 10);
    StepSeconds(0.2f);
    // A copy, because a reference into the particle list would change along with the particle and
    // make the comparison below meaningless.
    const Vector3 at = emitter->Particles()[0].position;
    platform::Time::setTimeScale(0);
    StepSeconds(2);
    EXPECT_EQ(emitter->ParticleCount(), 10);
    EXPECT_EQ(emitter->Particles()[0].position, at);
    platform::Time::setTimeScale(1);
    FlyOut();
}

}  // namespace

TEST_F(KestoEffectManagerTest, ScreenNodesCountByTheirRectanglesOtherNodesByTheirPositions) {
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<platform::ui::RectTransform>()->Stretch();
    GameObject* icon = Make("CoinIcon", canvas->transform());
    // The anchor is the middle of the top edge, (540, 1920) on a 1080 by 1920 screen, so the
    // offset puts the icon at 540 - 150 = 390 and 1920 - 110 = 1810.
    icon->AddComponent<platform::ui::RectTransform>()->Place({0.5f, 1}, {-150, -110}, {96, 96});
    icon->transform()->SetPosition({7, 7, 7});  // a transform a screen element never uses
    EXPECT_EQ(KestoParticleHoming::PointOf(icon->transform()), (Vector3{390, 1810, 0}));
    EXPECT_EQ(KestoParticleHoming::PointOf(start), start->position());

    // Cash from a shop point flies onto the icon's rectangle.
    mgr->CreateHomingSprite(Vector3{540, 400, 0}, icon->transform(), 20, "cash");
    FlyOut();
    EXPECT_EQ(homing->TargetPosition(), (Vector3{390, 1810, 0}));
}
