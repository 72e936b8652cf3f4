#include <gtest/gtest.h>

#include "platform/NavAgent.h"
#include "platform/NavGrid.h"
#include "support/HeadlessWorld.h"

using namespace platform;

namespace {

class NavAgentTest : public testing_support::HeadlessWorld {
  protected:
    // A 10 x 10 floor with a wall across the middle that leaves a gap on the right.
    NavAgentTest() : grid({-5, -5}, {5, 5}, 0.25f, 0.3f) {
        grid.AddObstacle({-1, 0}, {8, 1});
        NavGrid::SetActive(&grid);
    }
    ~NavAgentTest() override { NavGrid::SetActive(nullptr); }

    NavAgent* MakeAgent(Vector3 at, int priority = 50) {
        GameObject* o = Make("agent");
        o->transform()->SetPosition(at);
        auto* a = o->AddComponent<NavAgent>();
        a->avoidancePriority = priority;
        return a;
    }
    void PlayMovedByAnyMeans(int bystanders);
    NavGrid grid;
};

TEST_F(NavAgentTest, WalksAroundObstaclesAndArrives) {
    NavAgent* a = MakeAgent({-3, 0, -3});
    ASSERT_TRUE(a->SetDestination({-3, 0, 3}));
    float before = a->remainingDistance();
    EXPECT_GT(before, 6.5f);  // longer than the straight line: it goes round the wall
    bool crossed = false;
    for (int i = 0; i < 600 && a->remainingDistance() > 0; ++i) {
        StepFrames(1);
        crossed = crossed || !grid.IsWalkable(a->transform()->position());
    }
    EXPECT_FALSE(crossed);
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    Vector3 p = a->transform()->position();
    EXPECT_NEAR(p.x, -3, 1e-3);
    EXPECT_NEAR(p.z, 3, 1e-3);
}

TEST_F(NavAgentTest, RemainingDistanceFollowsThePathAndStopHoldsIt) {
    NavAgent* a = MakeAgent({3.5f, 0, -3});
    a->speed = 3.5f;
    ASSERT_TRUE(a->SetDestination({3.5f, 0, 3}));
    EXPECT_NEAR(a->remainingDistance(), 6.0f, 1e-3);
    StepSeconds(1);
    EXPECT_NEAR(a->remainingDistance(), 2.5f, 0.05f);
    a->isStopped = true;
    StepSeconds(1);
    EXPECT_NEAR(a->remainingDistance(), 2.5f, 0.05f);
}

TEST_F(NavAgentTest, DestinationInsideAnObstacleMovesToTheNearestWalkablePoint) {
    NavAgent* a = MakeAgent({-3, 0, -3});
    ASSERT_TRUE(a->SetDestination({-1, 0, 0}));
    EXPECT_TRUE(grid.IsWalkable(a->destination()));
    EXPECT_LT(Vector3::Distance(a->destination(), {-1, 0, 0}), 1.0f);
}

TEST_F(NavAgentTest, TheHigherPriorityValueGivesWay) {
    NavAgent* winner = MakeAgent({0, 0, 2}, 10);
    NavAgent* loser = MakeAgent({0.2f, 0, 2}, 50);
    StepSeconds(0.5f);
    EXPECT_NEAR(winner->transform()->position().x, 0.0f, 1e-4);
    EXPECT_GE(Vector3::Distance(winner->transform()->position(), loser->transform()->position()), 0.69f);
}

// A clerk standing at its work in a corridor does not give way; walking into it head on, an
// agent would be pushed back exactly as far as it walks, for ever. It steps round instead.
TEST_F(NavAgentTest, AnAgentThatDoesNotGiveWayIsWalkedRound) {
    NavAgent* standing = MakeAgent({0, 0, -3}, 10);
    standing->isStopped = true;
    NavAgent* walker = MakeAgent({-3, 0, -3}, 50);
    ASSERT_TRUE(walker->SetDestination({3, 0, -3}));
    StepSeconds(5);
    EXPECT_LT(walker->remainingDistance(), 0.1f);
    EXPECT_NEAR(walker->transform()->position().x, 3.0f, 0.1f);
    EXPECT_NEAR(standing->transform()->position().x, 0.0f, 1e-4);
}

// Agents only ask their neighbours: one put next to another by hand (not by walking), one moved
// with its parent, and one switched off and on again must all still be kept apart. The agent
// that moved wins each time, so only the other one, asking, can part them. A few agents ask
// every other one; a crowd asks the cells around it: both ways are played, the second with
// bystanders standing well apart off the floor.
void NavAgentTest::PlayMovedByAnyMeans(int bystanders) {
    for (int i = 0; i < bystanders; ++i)
        MakeAgent({20.0f + static_cast<float>(i % 10), 0, 20.0f + static_cast<float>(i / 10)});
    NavAgent* a = MakeAgent({-3, 0, -3});
    NavAgent* b = MakeAgent({3, 0, 3}, 10);
    StepFrames(1);
    b->transform()->SetPosition({-2.9f, 0, -3});
    StepSeconds(0.5f);
    EXPECT_GE(Vector3::Distance(a->transform()->position(), b->transform()->position()), 0.69f);

    GameObject* carrier = Make("carrier");
    carrier->transform()->SetPosition({3, 0, -3});
    NavAgent* c = MakeAgent({3, 0, -3}, 10);
    c->transform()->SetParent(carrier->transform());
    StepFrames(1);
    carrier->transform()->SetPosition({3, 0, 3.5f});  // c rides along, next to nothing
    a->gameObject()->SetActive(false);
    a->transform()->SetPosition({3.1f, 0, 3.5f});
    a->gameObject()->SetActive(true);
    StepSeconds(0.5f);
    EXPECT_GE(Vector3::Distance(a->transform()->position(), c->transform()->position()), 0.69f);
}

// Walking straight, an agent faces its way; a rotation set from elsewhere, or a parent turned
// under it, is turned back again while it walks on.
TEST_F(NavAgentTest, FacesItsWayAndTurnsBackWhenTurnedFromElsewhere) {
    GameObject* door = Make("door");
    door->transform()->SetRotation(Quaternion::AngleAxis(20, Vector3::up()));
    NavAgent* a = MakeAgent({4, 0, -3});
    Transform* t = a->transform();
    t->SetParent(door->transform());
    ASSERT_TRUE(a->SetDestination({-4, 0, -3}));
    auto facesWest = [&] { return Vector3::Dot(t->forward(), {-1, 0, 0}) > 0.9999f; };
    auto facesItsWay = [&] { return Vector3::Dot(t->forward(), a->velocity().normalized()) > 0.9999f; };
    StepFrames(30);
    ASSERT_TRUE(facesWest());
    const Vector3 faced = t->forward();
    StepFrames(10);
    EXPECT_EQ(t->forward(), faced);  // facing its way, it keeps the very same rotation

    t->SetRotation(Quaternion::LookRotation({0, 0, 1}));
    StepFrames(1);
    EXPECT_FALSE(facesWest());
    EXPECT_GT(Vector3::Dot(t->forward(), {-1, 0, 0}), 0.1f);  // part of the way back already
    StepFrames(20);
    EXPECT_TRUE(facesWest());

    // The door takes the agent round with it; it walks on to its corner from there.
    door->transform()->SetRotation(Quaternion::AngleAxis(110, Vector3::up()));
    StepFrames(1);
    EXPECT_FALSE(facesItsWay());
    StepFrames(20);
    EXPECT_TRUE(facesItsWay());
    ASSERT_GT(a->remainingDistance(), 0.5f);  // all of it while walking
}

TEST_F(NavAgentTest, AgentsMovedByAnyMeansAreStillKeptApart) { PlayMovedByAnyMeans(0); }
TEST_F(NavAgentTest, AgentsMovedByAnyMeansInACrowdAreStillKeptApart) { PlayMovedByAnyMeans(60); }

// Two agents standing still and apart have nothing to do until something changes: one put next
// to the other by hand without leaving its cell, or a setting changed while neither moves (a
// wider radius, a priority that no longer lets the other give way). Alone and with a crowd of
// bystanders off the floor (all agents asked, or the cells around).
TEST_F(NavAgentTest, StandingAgentsApartPartAgainWhenSomethingMakesThemOverlap) {
    struct Case {
        const char* what;
        int bPriority;
        void (*change)(NavAgent& a, NavAgent& b);
        float apart;  // the distance they part to
        bool aMoves, bMoves;
    };
    const Case cases[] = {
        {"the other is put close within its cell", 10,
         [](NavAgent&, NavAgent& b) { b.transform()->SetPosition({-2.6f, 0, -3}); }, 0.69f, true, false},
        {"the other grows", 50, [](NavAgent&, NavAgent& b) { b.radius = 0.8f; }, 1.14f, true, true},
        {"it grows itself", 50, [](NavAgent& a, NavAgent&) { a.radius = 0.8f; }, 1.14f, true, true},
        // b (higher value) grows and would give way alone; a now gives way to it instead.
        {"the other wins now", 60,
         [](NavAgent& a, NavAgent& b) {
             b.radius = 0.8f;
             a.avoidancePriority = 70;
         },
         1.14f, true, false},
    };
    for (int bystanders : {0, 60}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << bystanders << " bystanders");
            std::vector<NavAgent*> made;
            for (int i = 0; i < bystanders; ++i)
                made.push_back(MakeAgent({20.0f + static_cast<float>(i % 10), 0, 20.0f + static_cast<float>(i / 10)}));
            NavAgent* a = MakeAgent({-3, 0, -3});
            NavAgent* b = MakeAgent({-2.05f, 0, -3}, c.bPriority);  // the same cell as a
            StepFrames(3);
            const Vector3 aWas = a->transform()->position();
            ASSERT_EQ(aWas, (Vector3{-3, 0, -3}));
            ASSERT_EQ(b->transform()->position(), (Vector3{-2.05f, 0, -3}));
            c.change(*a, *b);
            const Vector3 bWas = b->transform()->position();
            StepSeconds(0.5f);
            EXPECT_GE(Vector3::Distance(a->transform()->position(), b->transform()->position()), c.apart);
            EXPECT_EQ(a->transform()->position() != aWas, c.aMoves);
            EXPECT_EQ(b->transform()->position() != bWas, c.bMoves);
            made.push_back(a);
            made.push_back(b);
            for (NavAgent* m : made) platform::Destroy(m->gameObject());
            StepFrames(1);
        }
    }
}

}  // namespace
