/*
 * Lets the bot open a whole shop, then launches it again from the same data directory and watches
 * it run for ten minutes of game time. Only the saved data links the two sessions, as the first is
 * quit and destroyed before the second is built. The second gets one tap to leave the title and is
 * then just ticked. Twice a second the test looks at how long each carrying clerk has held its
 * task; once a minute it checks that customers were served and that every stand was restocked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Ping.h"
#include "platform/Ref.h"
#include "platform/TempDir.h"
#include "platform/Time.h"
#include "play/Game.h"
#include "run/GameSession.h"
#include "shop/Clerk.h"
#include "shop/DisplayStand.h"
#include "shop/DisplayStandStrage.h"
#include "shop/Human.h"
#include "shop/ICarried.h"
#include "shop/PlayerStorage.h"
#include "shop/ShopReleaseObject.h"
#include "shop/StageBase.h"
#include "support/ReachableNetwork.h"
#include "telemetry/NetworkCheck.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A stage that is null or not yet initialized counts as not open, so this can be polled from the
// first frame, before the scene has built the shop. Null entries in the lists are skipped.
bool AllOpen(const StageBase* stage) {
    if (!stage || !stage->IsInitialized()) return false;
    for (const auto* list : {&stage->ReleaseOrderList, &stage->OtherReleaseObjList})
        for (const auto& o : *list)
            if (o && !o->IsReleased()) return false;
    return true;
}

// How long a carrying clerk has been on the task it holds.
struct ClerkWatch {
    platform::Ref<Clerk> clerk;
    // Matches no real count of tasks, so the first look starts the timer.
    int taken = -1;
    double since = 0;
    // Kept over all ten minutes, not cleared with each one, so a stall across a minute's end is
    // measured whole.
    double longest = 0;
    std::string where;  // what it was doing when it had been on one task longest
};

std::string Describe(Clerk* k) {
    // snprintf cuts a longer text to fit instead of writing past the end.
    char text[200];
    const Human* h = k->rf.Human.get();
    const platform::Vector3 p = h ? h->transform()->position() : platform::Vector3{};
    std::snprintf(text, sizeof text, "%s: task %d, carrying %s from %d to %d, holding %d, at (%.2f, %.2f)",
                  k->gameObject()->name.c_str(), static_cast<int>(k->CurrentTask()),
                  k->CurrentCarryTask ? ToString(k->CurrentCarryTask->ItemID) : "nothing",
                  k->CurrentCarryTask ? static_cast<int>(k->CurrentCarryTask->SupplyID) : 0,
                  k->CurrentCarryTask ? static_cast<int>(k->CurrentCarryTask->ReceiveID) : 0,
                  k->Storage()->Count(), p.x, p.z);
    return text;
}

class SecondLaunchTest : public ::testing::Test {
  protected:
    SecondLaunchTest() {
        platform::Debug::SetCapture(true);
        testing_support::UseReachableNetwork();
    }
    ~SecondLaunchTest() override {
        NetworkCheck::ResetState();
        platform::Debug::SetCapture(false);
        platform::Debug::ClearCaptured();
    }
    TempDir dir;
};

}  // namespace

// A shop the bot has opened completely, launched again with one tap and then left alone: the
// clerks keep every stand stocked and the customers served, minute after minute.
TEST_F(SecondLaunchTest, AFullyOpenShopLeftAloneKeepsServingForTenMinutes) {
    // Both launches share the directory, the seed and the clock; only autoplay differs.
    auto options = [&](bool autoplay) {
        run::SessionOptions o;
        o.DataDir = dir.Path();
        o.Seed = 7;
        o.ClockStart = 1798102800;
        o.Autoplay = autoplay;
        return o;
    };
    {
        GameSession first(options(true));
        std::string error;
        ASSERT_TRUE(first.Start(error)) << error;
        // Looks once every 60 frames and gives up at 2400 seconds of game time, so a bot that gets
        // stuck fails the assertion below instead of looping on.
        while (!AllOpen(first.Stage()) && platform::Time::timeAsDouble() < 2400)
            for (int i = 0; i < 60; ++i) first.Tick(kFrame);
        ASSERT_TRUE(AllOpen(first.Stage())) << "the bot opens everything";
        first.Quit();
    }

    // Eggs each stand received, counted by the stands' own signal (customers take them at once).
    std::vector<int> received;
    std::vector<ClerkWatch> clerks;
    // Declared after received and so destroyed before it: the stands' listeners hold a reference
    // to that vector.
    GameSession s(options(false));
    std::string error;
    ASSERT_TRUE(s.Start(error)) << error;
    for (int i = 0;
         i < 600 && !(GameController::Inst() && GameController::Inst()->Current() == GameState::Title); ++i)
        s.Tick(kFrame);
    ASSERT_TRUE(AllOpen(s.Stage())) << "the second launch opens what the first paid for";
    ASSERT_EQ(Game::Inst()->CarryTaskList.size(), 6u);
    // Press and release go into separate frames, each followed by its own tick.
    platform::Input::QueuePointer(platform::TouchPhase::Began, {540, 1200});
    s.Tick(kFrame);
    platform::Input::QueuePointer(platform::TouchPhase::Ended, {540, 1200});
    s.Tick(kFrame);
    ASSERT_EQ(GameController::Inst()->Current(), GameState::Play);

    std::vector<Clerk*> c;
    s.Stage()->gameObject()->GetComponentsInChildren(c, false);
    for (Clerk* k : c)
        // The register clerk's task is the register, for good.
        if (k->MyTask != Clerk::TaskType::ActivateCashRegister) clerks.emplace_back().clerk = k;
    std::vector<DisplayStand*> stands;
    s.Stage()->gameObject()->GetComponentsInChildren(stands, false);
    // Without these counts the checks below would pass on empty lists, having looked at nothing.
    ASSERT_EQ(clerks.size(), 2u);
    ASSERT_EQ(stands.size(), 2u);
    // Sized before the listeners are added, as they index it by stand; later it is only refilled
    // with zeros.
    received.assign(stands.size(), 0);
    for (size_t i = 0; i < stands.size(); ++i)
        stands[i]->Storage().OnReceive().Add([&received, i](ICarried*) { ++received[i]; });

    const double start = platform::Time::timeAsDouble();
    int64_t served = s.Served();
    for (int minute = 1; minute <= 10; ++minute) {
        // Each minute counts from zero, so early deliveries cannot hide a stand that runs dry
        // later.
        std::fill(received.begin(), received.end(), 0);
        // Game time: the clock stands while an interstitial shows. Looked at twice a second.
        while (platform::Time::timeAsDouble() < start + 60.0 * minute) {
            for (int i = 0; i < 30; ++i) s.Tick(kFrame);
            const double now = platform::Time::timeAsDouble();
            for (ClerkWatch& w : clerks) {
                ASSERT_TRUE(w.clerk);
                // The timer restarts when the clerk is idle or has taken another task. Comparing
                // the count and not the kind of task also catches two tasks of the same kind in a
                // row.
                if (w.clerk->CurrentTask() == Clerk::TaskType::None || w.clerk->TasksTaken() != w.taken) {
                    w.taken = w.clerk->TasksTaken();
                    w.since = now;
                }
                if (now - w.since > w.longest) {
                    // A task taken just after one look is dated at the next, so this can fall up
                    // to about half a second short.
                    w.longest = now - w.since;
                    // Written at each new maximum, so the text shows the clerk at the last look of
                    // its longest stretch.
                    w.where = Describe(w.clerk.get());
                }
            }
        }
        SCOPED_TRACE(minute);
        EXPECT_GT(s.Served(), served) << "customers served";
        served = s.Served();
        for (size_t i = 0; i < stands.size(); ++i)
            EXPECT_GT(received[i], 0) << stands[i]->gameObject()->name << " restocked";
    }
    for (const ClerkWatch& w : clerks) EXPECT_LE(w.longest, 30.0) << "on one task that long: " << w.where;
}
