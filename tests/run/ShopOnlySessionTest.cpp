#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "persistence/JsonSaveData.h"
#include "platform/Collider.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/NavAgent.h"
#include "platform/TempDir.h"
#include "platform/Time.h"
#include "play/Const.h"
#include "play/Game.h"
#include "run/ShopOnlySession.h"
#include "shop/Clerk.h"
#include "shop/DummyCash.h"
#include "shop/Human.h"
#include "shop/MoneyStorage.h"
#include "shop/ReleaseFloor.h"
#include "shop/ShopBalloon.h"
#include "shop/ShopReleaseObject.h"
#include "shop/StageBase.h"
#include "telemetry/AnalyticsManager.h"
#include "telemetry/IVideoAds.h"
#include "telemetry/TelemetryWorld.h"
#include "telemetry/YarrowLog.h"

using run::SessionOptions;
using run::ShopOnlySession;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

nlohmann::json Object(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return o;
    return {};
}

void Play(ShopOnlySession& s, double seconds) {
    for (int64_t n = static_cast<int64_t>(seconds * 60 + 0.5); n > 0; --n) s.Tick(kFrame);
}

}  // namespace

class ShopOnlySessionTest : public ::testing::Test {
  protected:
    ShopOnlySessionTest() { platform::Debug::SetCapture(true); }
    ~ShopOnlySessionTest() override {
        platform::Debug::SetCapture(false);
        platform::Debug::ClearCaptured();
    }
};

// A fresh shop: the free objects open at once, the first paid one shows its floor, the rest hide;
// no stand is open, so no customer comes.
TEST_F(ShopOnlySessionTest, FirstBuildOpensTheFreeObjectsAndOneFloor) {
    SessionOptions opt;
    ShopOnlySession s(std::move(opt));
    std::string error;
    ASSERT_TRUE(s.Start(error)) << error;
    Play(s, 6);
    nlohmann::json d = s.Dump();
    for (const char* open : {"CashRegister0", "MeatGenerator0", "EggGreanConverter0"})
        EXPECT_EQ(Object(d, open)["state"], "open") << open;
    EXPECT_EQ(Object(d, "EggGreanStand0")["state"], "floor");
    for (const char* hidden :
         {"EggRedConverter0", "EggRedStand0", "Clerk0", "Clerk1", "MeatGenerator1", "Clerk2"})
        EXPECT_EQ(Object(d, hidden)["state"], "hidden") << hidden;
    EXPECT_EQ(d["customers"], 0);
    EXPECT_GT(Object(d, "MeatGenerator0")["stored"].get<int>(), 3);  // filling one a second
    EXPECT_NEAR(StageBase::Inst->transform()->localEulerAngles().y, 20.0f, 1e-3);
}

// An event sent while no analytics is ready waits for one; a later session in the same process
// (tests, benchmarks) starts without it, so it is never sent as that session's.
TEST_F(ShopOnlySessionTest, EventsWaitingFromAnEarlierSessionAreNotCarriedIntoTheNext) {
    {
        ShopOnlySession s{SessionOptions{}};
        std::string error;
        ASSERT_TRUE(s.Start(error)) << error;
        YarrowLog::Send(LogKey::Event_ReleaseFacility, std::vector<LogParam>{}, "");
        ASSERT_EQ(YarrowLog::WaitingCount(), 1u);
    }
    ShopOnlySession next{SessionOptions{}};
    std::string error;
    ASSERT_TRUE(next.Start(error)) << error;
    EXPECT_EQ(YarrowLog::WaitingCount(), 0u);
}

// Once the stand is open, customers come at once and then one every 5 s, three at most.
TEST_F(ShopOnlySessionTest, BotOpensTheStandAndCustomersComeUpToThreePerStand) {
    SessionOptions opt;
    opt.Autoplay = true;
    ShopOnlySession s(std::move(opt));
    std::string error;
    ASSERT_TRUE(s.Start(error)) << error;
    double openedAt = -1;
    int most = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        s.Tick(kFrame);
        int customers = StageBase::Inst->CustomerCount();
        most = std::max(most, customers);
        if (openedAt < 0 && StageBase::Inst->DisplayStandCount() == 1) {
            openedAt = platform::Time::timeAsDouble();
            EXPECT_EQ(customers, 1);
        }
        if (openedAt > 0 && StageBase::Inst->DisplayStandCount() == 1) {
            double since = platform::Time::timeAsDouble() - openedAt;
            if (since < 9.9 && customers > 0) {
                EXPECT_LE(customers, 1 + static_cast<int>(since / 5.0)) << since;
            }
        }
    }
    EXPECT_GT(openedAt, 0) << "the bonus pile pays for the first stand";
    EXPECT_LE(most, 3 * StageBase::Inst->DisplayStandCount());
    EXPECT_EQ(Object(s.Dump(), "EggGreanStand0")["paid"], 20);
}

TEST_F(ShopOnlySessionTest, InterstitialIsAskedForEverySixtySeconds) {
    SessionOptions opt;
    ShopOnlySession s(std::move(opt));
    std::string error;
    ASSERT_TRUE(s.Start(error)) << error;
    int before = IVideoAds::UnservedInterstitialRequests;
    Play(s, 59.5);
    EXPECT_EQ(IVideoAds::UnservedInterstitialRequests, before);
    Play(s, 61);
    EXPECT_EQ(IVideoAds::UnservedInterstitialRequests, before + 2);
}

// The end-to-end run: the bot opens every unlockable of a fresh shop, and the next launch on the
// same data directory comes back with the paid amounts, the stored counts, the cash stack and
// the coins the first one left.
TEST_F(ShopOnlySessionTest, AutoplayOpensEverythingAndTheNextLaunchRestoresIt) {
    TempDir dir;
    nlohmann::json before;
    {
        SessionOptions opt;
        opt.DataDir = dir.Path();
        opt.Autoplay = true;
        opt.ClockStart = 1'800'000'000;
        ShopOnlySession s(std::move(opt));
        std::string error;
        ASSERT_TRUE(s.Start(error)) << error;
        // Asked every ten seconds of a long run: the objects themselves, not a dump of the state.
        auto allOpen = [&]() {
            std::vector<ShopReleaseObject*> all;
            StageBase::Inst->gameObject()->GetComponentsInChildren(all, true);
            for (ShopReleaseObject* o : all)
                if (!o->IsReleased() || !o->gameObject()->activeInHierarchy()) return false;
            return !all.empty();
        };
        double limit = 2400;
        while (platform::Time::timeAsDouble() < limit) {
            Play(s, 10);
            if (allOpen()) break;
        }
        ASSERT_TRUE(allOpen()) << s.Dump().dump();
        Play(s, 5);  // a little more play, so counts and the cash stack are under way
        s.Quit();
        before = s.Dump();
    }
    SessionOptions opt;
    opt.DataDir = dir.Path();
    opt.ClockStart = 1'800'000'000;
    ShopOnlySession again(std::move(opt));
    std::string error;
    ASSERT_TRUE(again.Start(error)) << error;
    nlohmann::json after = again.Dump();
    EXPECT_EQ(after["coins"], before["coins"]);
    EXPECT_EQ(after["totalCoins"], before["totalCoins"]);
    ASSERT_EQ(after["objects"].size(), before["objects"].size());
    for (size_t i = 0; i < before["objects"].size(); ++i) {
        const auto &a = after["objects"][i], &b = before["objects"][i];
        SCOPED_TRACE(b["name"].get<std::string>());
        EXPECT_EQ(a["state"], "open");
        EXPECT_EQ(a["paid"], b["paid"]);
        EXPECT_EQ(a["itemCount"], b["itemCount"]);
    }
    // What the stands and outputs hold, and the register's saved stack, come back as saved.
    for (const char* name : {"EggGreanConverter0", "EggRedConverter0", "EggGreanStand0", "EggRedStand0"})
        EXPECT_EQ(Object(after, name)["stored"], Object(before, name)["itemCount"]) << name;
    EXPECT_EQ(Object(after, "CashRegister0")["stored"], Object(before, "CashRegister0")["itemCount"]);
}

// Payments into a release floor: the balloon and the record follow every chunk, the full cost
// opens the object and stands the next one's floor, and a part payment survives a restart.
TEST_F(ShopOnlySessionTest, ReleaseFloorTakesPaymentsOpensAndKeepsPartPayments) {
    TempDir dir;
    auto floorOf = [](const char* name) -> ReleaseFloor* {
        for (auto& ref : StageBase::Inst->ReleaseOrderList)
            if (ref && ref->gameObject()->name == name) return ref->ReleaseData.ReleaseFloor.get();
        return nullptr;
    };
    auto balloon = [](ReleaseFloor* f) { return f->_balloon ? f->_balloon->Text() : std::string("(none)"); };
    {
        SessionOptions opt;
        opt.DataDir = dir.Path();
        ShopOnlySession s(std::move(opt));
        std::string error;
        ASSERT_TRUE(s.Start(error)) << error;
        auto analytics = std::make_shared<FakeAnalyticsService>();
        AnalyticsManager::SetService(analytics);
        platform::GameObject::Create("analytics")->AddComponent<AnalyticsManager>();
        AnalyticsManager::SetService(nullptr);
        ReleaseFloor* stand = floorOf("EggGreanStand0");
        ASSERT_NE(stand, nullptr);
        EXPECT_EQ(balloon(stand), "0/20");
        DummyCash part(12);
        ASSERT_TRUE(stand->Storage().TryReceiveRequest(&part));
        EXPECT_EQ(balloon(stand), "12/20");
        Play(s, 0.1);
        EXPECT_NE(
            JsonSaveData::Data.ToText().find("{\"FacilityID\":2000,\"ID\":0,\"Paid\":12,\"ItemCount\":0}"),
            std::string::npos)
            << JsonSaveData::Data.ToText();
        DummyCash rest(8);
        ASSERT_TRUE(stand->Storage().TryReceiveRequest(&rest));
        Play(s, 0.1);
        nlohmann::json d = s.Dump();
        EXPECT_EQ(Object(d, "EggGreanStand0")["state"], "open");
        EXPECT_EQ(Object(d, "EggRedConverter0")["state"], "floor");
        EXPECT_EQ(d["customers"], 1) << "the first customer comes as soon as a stand opens";
        // One release event, naming what was opened in the event's own order.
        const LogResult* released = nullptr;
        int releases = 0;
        for (const LogResult& e : analytics->events)
            if (e.EventName.find("Event_ReleaseFacility") != std::string::npos) released = &e, ++releases;
        ASSERT_EQ(releases, 1) << ::testing::PrintToString(analytics->Names());
        ASSERT_GE(released->Parameters.size(), 3u);
        const std::vector<LogParam> first(released->Parameters.begin(), released->Parameters.begin() + 3);
        const std::vector<std::pair<std::string, LogParam::ServiceParam>> expected = {
            {"FacilityType", std::string("EggGreanStand")},
            {"FacilityID", int64_t{0}},
            {"ObjectName", std::string("EggGreanStand0")}};
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(first[i].Name, expected[i].first) << i;
            EXPECT_EQ(first[i].Param, expected[i].second) << first[i].Name;
        }

        ReleaseFloor* red = floorOf("EggRedConverter0");
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(balloon(red), "0/60");
        DummyCash thirty(30);
        ASSERT_TRUE(red->Storage().TryReceiveRequest(&thirty));
        // Another check (as after any release) registers the floor again and keeps what was paid.
        StageBase::Inst->ReleaseCheck();
        EXPECT_EQ(red->Storage().Value, 30);
        EXPECT_EQ(balloon(red), "30/60");
        Play(s, 0.1);
    }
    SessionOptions opt;
    opt.DataDir = dir.Path();
    ShopOnlySession again(std::move(opt));
    std::string error;
    ASSERT_TRUE(again.Start(error)) << error;
    nlohmann::json d = again.Dump();
    EXPECT_EQ(Object(d, "EggGreanStand0")["state"], "open");
    EXPECT_EQ(Object(d, "EggRedConverter0")["state"], "floor");
    EXPECT_EQ(Object(d, "EggRedConverter0")["paid"], 30);
    ASSERT_NE(floorOf("EggRedConverter0"), nullptr);
    EXPECT_EQ(balloon(floorOf("EggRedConverter0")), "30/60");
}

// One clerk, one converter and one stand on the turned stage, and no player input. The
// converter's intake and output floors stand 1.0 apart, wider than a clerk but narrower than
// the gap their world-aligned bounds leave; the clerk that has fed the intake must still be able
// to take the eggs from the output and carry them to the stand, and then go back for meat.
TEST_F(ShopOnlySessionTest, AClerkFeedingATurnedConverterGoesOnToItsNextTask) {
    content::StageLayout layout;
    std::string error;
    ASSERT_TRUE(content::StageLayout::Load("Stages/Stage1", layout, error)) << error;
    for (auto& o : layout.Objects)
        if (o.Name == "EggGreanStand0" || o.Name == "Clerk0") o.Cost = 0;
    layout.ReleaseOrder = {"CashRegister0", "MeatGenerator0", "EggGreanConverter0", "EggGreanStand0",
                           "Clerk0"};
    TempDir dir;
    SessionOptions opt;
    opt.DataDir = dir.Path();
    opt.Layout = layout;
    ShopOnlySession s(std::move(opt));
    ASSERT_TRUE(s.Start(error)) << error;
    Clerk* clerk = nullptr;
    for (auto& ref : StageBase::Inst->ReleaseOrderList)
        if (auto* c = dynamic_cast<Clerk*>(ref.get())) clerk = c;
    ASSERT_NE(clerk, nullptr);
    const Game* game = Game::Inst();
    ASSERT_EQ(game->CarryTaskList.size(), 2u);
    ASSERT_EQ(game->CarryTaskList[0].ItemID, ItemID::Meat);

    std::vector<int> taken;  // the carry tasks the clerk worked on, in order
    for (int frame = 0; frame < 60 * 50; ++frame) {
        s.Tick(kFrame);
        const int now = clerk->TaskActive() ? clerk->TaskID() : -1;
        if (now >= 0 && (taken.empty() || taken.back() != now)) taken.push_back(now);
    }
    ASSERT_GE(taken.size(), 3u) << "meat in, eggs out, and back for meat";
    EXPECT_EQ(taken[0], 0);
    EXPECT_EQ(taken[1], 1);
    EXPECT_EQ(taken[2], 0);
}

// The walls and the facilities are solid for the avatar: a long drag ends next to what it ran
// into, inside the shop, on the floor. Drags are given on the screen, where up is world +z; the
// stage is turned, so each is turned with it to meet its wall square on.
TEST_F(ShopOnlySessionTest, ALongDragEndsAgainstTheWallOrTheStandItRunsInto) {
    content::StageLayout layout;
    std::string error;
    ASSERT_TRUE(content::StageLayout::Load("Stages/Stage1", layout, error)) << error;
    for (auto& o : layout.Objects)
        if (o.Name == "EggGreanStand0") o.Cost = 0;
    TempDir dir;
    SessionOptions opt;
    opt.DataDir = dir.Path();
    opt.Layout = layout;
    ShopOnlySession s(std::move(opt));
    ASSERT_TRUE(s.Start(error)) << error;
    Play(s, 1);
    platform::Transform* stage = StageBase::Inst->transform();
    platform::Transform* avatar = s.Scene().AvatarHuman->transform();
    const float r = layout.AvatarRadius, hx = layout.ShopSize.x / 2, hz = layout.ShopSize.y / 2;
    auto solid = [&](const char* path) -> platform::Collider* {
        platform::Transform* t = stage->Find(path);
        return t ? t->gameObject()->GetComponent<platform::BoxCollider>() : nullptr;
    };

    struct Case {
        const char* into;
        platform::Vector3 from, dir;  // on the stage
    };
    const Case cases[] = {
        {"Walls/Front", {0, 0, -7.2f}, {0, 0, -1}},  // across the doorway
        {"Walls/Back", {-1.7f, 0, -5}, {0, 0, 1}},   // between the stands, past the clerks' lane
        {"Walls/Left", {0, 0, -5}, {-1, 0, 0}},
        {"Walls/Right", {0, 0, -5}, {1, 0, 0}},
        {"EggGreanStand0/Body", {-4, 0, -5}, {0, 0, 1}},
        {"Walls/Back", {0, 0, 6}, {0.6f, 0, 0.8f}},  // slanting: slides along to the corner
    };
    const platform::Vector2 centre{540, 960};
    const float stick = 0.05f * 1080;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.into);
        platform::Collider* target = solid(c.into);
        ASSERT_NE(target, nullptr);
        avatar->SetPosition(stage->TransformPoint(c.from));
        const platform::Vector3 w = stage->TransformDirection(c.dir);
        platform::Input::QueuePointer(platform::TouchPhase::Began, centre);
        Play(s, 0.1);
        platform::Input::QueuePointer(platform::TouchPhase::Moved,
                                      centre + platform::Vector2{w.x, w.z} * stick);
        Play(s, 20);
        platform::Input::QueuePointer(platform::TouchPhase::Ended,
                                      centre + platform::Vector2{w.x, w.z} * stick);
        Play(s, 0.1);

        const platform::Vector3 at = stage->InverseTransformPoint(avatar->position());
        EXPECT_NEAR(at.y, 0, 1e-4) << "on the floor";
        EXPECT_LE(std::fabs(at.x), hx - r + 0.01f) << "inside the shop";
        EXPECT_LE(std::fabs(at.z), hz - r + 0.01f) << "inside the shop";
        const platform::Vector3 middle = avatar->position() + platform::Vector3{0, r, 0};
        const float gap = (target->Shape().ClosestPoint(middle) - middle).magnitude() - r;
        EXPECT_NEAR(gap, 0, 0.02f) << "next to what it ran into";
    }
}

// In a shop with everything open, customers and clerks walk by the grid: never into a wall or
// a facility, and never out of the shop.
TEST_F(ShopOnlySessionTest, CustomersAndClerksKeepOutOfTheWallsAndTheFacilities) {
    content::StageLayout layout;
    std::string error;
    ASSERT_TRUE(content::StageLayout::Load("Stages/Stage1", layout, error)) << error;
    for (auto& o : layout.Objects) o.Cost = 0;
    TempDir dir;
    SessionOptions opt;
    opt.DataDir = dir.Path();
    opt.Layout = layout;
    ShopOnlySession s(std::move(opt));
    ASSERT_TRUE(s.Start(error)) << error;
    platform::Transform* stage = StageBase::Inst->transform();
    std::vector<platform::Collider*> solids;
    for (const char* wall : {"Walls/Back", "Walls/Front", "Walls/Left", "Walls/Right"})
        solids.push_back(stage->Find(wall)->gameObject()->GetComponent<platform::BoxCollider>());
    for (const auto& o : layout.Objects)
        if (platform::Transform* body = stage->Find(o.Name + "/Body"))
            solids.push_back(body->gameObject()->GetComponent<platform::BoxCollider>());
    ASSERT_EQ(solids.size(), 4u + 7u);  // walls, and every facility but the clerks
    const float hx = layout.ShopSize.x / 2, hz = layout.ShopSize.y / 2;
    int bad = 0, agents = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        s.Tick(kFrame);
        agents = std::max(agents, static_cast<int>(platform::NavAgent::All().size()));
        for (platform::NavAgent* agent : platform::NavAgent::All()) {
            const platform::Vector3 p = agent->transform()->position() + platform::Vector3{0, 0.3f, 0};
            const platform::Vector3 local = stage->InverseTransformPoint(p);
            bool in = std::fabs(local.x) <= hx && std::fabs(local.z) <= hz;
            for (platform::Collider* c : solids)
                in = in && (c->Shape().ClosestPoint(p) - p).sqrMagnitude() > 0;
            if (!in && bad++ == 0)
                ADD_FAILURE() << agent->gameObject()->name << " walked into something at frame " << frame;
        }
    }
    EXPECT_EQ(bad, 0);
    EXPECT_GE(agents, 3 + 4) << "three clerks and customers for both stands";
    EXPECT_GT(s.Served(), 0);
}
