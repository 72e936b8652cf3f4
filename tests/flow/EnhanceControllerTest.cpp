/*
 * Checks what one tap on an upgrade does: whether coins or a video pay for it, and what then
 * happens to the level, the balance, the store and the event log. The fixture sets the static coin
 * balance to zero around each test. TryLevelUp is the way in; with HoldVideos() the tap and the
 * video's outcome become two separate steps, so a test can look at the state between them before
 * Answer() delivers the result. StoredLevel() reads the level back from the store, which tells a
 * saved level from one held only in memory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/EnhanceController.h"
#include "persistence/UserData.h"
#include "play/Const.h"
#include "support/FakeServices.h"
#include "telemetry/TelemetryWorld.h"

namespace {

class EnhanceControllerTest : public TelemetryWorld {
  protected:
    EnhanceControllerTest() {
        User::Data::StaticLoad();
        User::Data::Initialize();
        Const::Coin = Util::FloatInfinityNumber(0.0f);
        StartAnalytics();
    }
    // The body runs while `ads` is still alive, so the service slot is emptied before the object
    // it points to is destroyed. Coin is static and would otherwise carry its balance into the
    // next test.
    ~EnhanceControllerTest() override {
        platform::Service<IVideoAds>::Uninstall(&ads);
        Const::Coin = Util::FloatInfinityNumber(0.0f);
    }

    // Videos are held until Answer(): the ad network answers later, after the tap.
    void HoldVideos() { platform::Service<IVideoAds>::Install(&ads); }
    void Answer(bool completed) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(ads.pendingVideo);
        // The callback is taken out and the slot cleared before the call, so a video requested
        // from inside the callback keeps its own pending entry, and a second Answer() without a
        // new video fails the check above.
        auto cb = std::move(ads.pendingVideo);
        ads.pendingVideo = nullptr;
        cb(completed);
    }
    std::vector<std::string> Placements() const {
        std::vector<std::string> out;
        for (const auto& v : ads.videos) out.push_back(v.placement);
        return out;
    }
    // The last video's parameters.
    std::vector<Const::EventParam> AdParams() const {
        // Empty when no video was requested, which is why the tests assert a size of 2 before they
        // index.
        return ads.videos.empty() ? std::vector<Const::EventParam>{} : ads.videos.back().param;
    }
    static float Coins() { return Const::Coin.Value; }
    // The level as the next launch reads it.
    int32_t StoredLevel(int32_t id) {
        // Reset and StaticLoad work on the static levels the test is using, so the list is copied
        // first and put back afterwards. Only Lv is restored.
        const std::vector<float> memory = User::Data::Lv;
        User::Data::Reset();
        User::Data::StaticLoad();
        const int32_t stored = User::Data::GetLv(id);
        User::Data::Lv = memory;
        return stored;
    }
    // The pointers refer to elements of service->events, so fetch them afresh after more steps
    // instead of keeping them.
    std::vector<const LogResult*> EnhanceEvents() const {
        std::vector<const LogResult*> found;
        for (const LogResult& e : service->events)
            if (e.EventName == "Event_1100_Enhance") found.push_back(&e);
        return found;
    }
    // The caller's four parameters, in order, as "name=value".
    static std::vector<std::string> Head(const LogResult& e) {
        // An event with fewer than four parameters gives a shorter list, so the comparison fails
        // instead of reading past the end.
        std::vector<std::string> head;
        for (size_t i = 0; i < 4 && i < e.Parameters.size(); ++i)
            head.push_back(e.Parameters[i].Name + "=" + e.Parameters[i].Value);
        return head;
    }

    testing_support::RecordingHaptics haptics;
    // Declared after `haptics`, so it is destroyed first and the service never outlasts the
    // recorder it points to.
    testing_support::ScopedService<platform::IHaptics> hapticsInstalled{&haptics};
    std::vector<std::pair<int, int>>& vibrations = haptics.vibrations;
    testing_support::HeldVideoAds ads;  // installed by HoldVideos()
};

// Pins both sides of the price of 100 at level 1: 99 coins lead to the video and leave coins and
// level alone, 100 coins leave 0 and give level 2.
TEST_F(EnhanceControllerTest, NinetyNineCoinsOfferTheVideoAndAHundredBuyTheLevel) {
    struct Case {
        float coins;
        EnhanceableState state;
        float coinsAfter;
        int32_t levelAfter;
    } cases[] = {{99, EnhanceableState::EnhanceByAd, 99, 1},
                 {100, EnhanceableState::EnhanceByUseResource, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        User::Data::SetLv(0, 1);
        // Puts the starting level in the store too, so the 99-coin case, which buys nothing,
        // compares StoredLevel with a known value.
        User::Data::StaticSave();
        Const::Coin = Util::FloatInfinityNumber(c.coins);
        EnhanceController power(0, nullptr);
        EXPECT_EQ(power.NeedResourceToLevelUpStr(), "100");
        EXPECT_EQ(power.ReadEnhanceableState(), c.state);
        power.TryLevelUp(nullptr);  // no ad controller: the video is refused
        EXPECT_FLOAT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(power.NowLevel(), c.levelAfter);
        EXPECT_EQ(StoredLevel(0), c.levelAfter);
    }
    EXPECT_EQ(User::Data::CoinStr, "0");  // the price reaches the save text with the level
    ASSERT_EQ(EnhanceEvents().size(), 1u);
    EXPECT_EQ(Head(*EnhanceEvents()[0]),
              (std::vector<std::string>{"enhanceID=0", "EnhanceType=SizeUp", "PowerLv=2", "isAds=0"}));
    // Two taps, two vibrations: the tap whose video was refused counts as well, although only the
    // purchase logged an event.
    EXPECT_EQ(vibrations, (std::vector<std::pair<int, int>>{{3, 1519}, {3, 1519}}));
}

// Id 2 turns maximal between 99 and 100. Ids 3 and 4 belong to no known upgrade and pin an edge
// between 41 and 42, while ids 0 and 1 stay open even at 5000.
TEST_F(EnhanceControllerTest, OnlyTheCoinUpgradeAndUnknownIdsHaveAMaximum) {
    struct Case {
        int32_t id;
        float level;
        bool max;
    } cases[] = {{0, 5000, false}, {1, 5000, false}, {2, 99, false},
                 {2, 100, true},   {3, 41, false},   {4, 42, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.level);
        User::Data::SetLv(c.id, c.level);
        EXPECT_EQ(EnhanceController(c.id, nullptr).IsLevelMax(), c.max);
    }
}

TEST_F(EnhanceControllerTest, AnEarnedVideoGivesTheLevelWithoutSpendingCoins) {
    HoldVideos();
    const char* events[] = {"EnhanceSizeTitle", "EnhancePowerTitle", "EnhanceTimerTitle"};
    const char* names[] = {"SizeUp", "PowerUp", "TimerUp"};
    Const::Coin = Util::FloatInfinityNumber(50.0f);
    for (int32_t id = 0; id < 3; ++id) {
        SCOPED_TRACE(id);
        EnhanceController c(id, nullptr);
        int refreshed = 0;
        // The lambda holds `refreshed` by reference; that is valid because Answer() runs it within
        // the same pass of the loop.
        c.TryLevelUp([&refreshed] { ++refreshed; });
        EXPECT_EQ(vibrations.size(), static_cast<size_t>(id + 1));  // at the tap, not at the answer
        EXPECT_EQ(c.NowLevel(), 1);
        ASSERT_EQ(AdParams().size(), 2u);
        EXPECT_EQ(AdParams()[0].Name + "=" + AdParams()[0].Value, "env=UITitle_Enhance");
        EXPECT_EQ(AdParams()[1].Name + "=" + AdParams()[1].Value, std::string("event=") + events[id]);
        Answer(true);
        EXPECT_EQ(refreshed, 1);
        EXPECT_EQ(c.NowLevel(), 2);
        EXPECT_EQ(StoredLevel(id), 2);
        // Events pile up over the loop, so the pass for id 1 expects two.
        ASSERT_EQ(EnhanceEvents().size(), static_cast<size_t>(id + 1));
        EXPECT_EQ(
            Head(*EnhanceEvents().back()),
            (std::vector<std::string>{"enhanceID=" + std::to_string(id),
                                      std::string("EnhanceType=") + names[id], "PowerLv=2", "isAds=1"}));
    }
    EXPECT_FLOAT_EQ(Coins(), 50);
    EXPECT_EQ(Placements(), (std::vector<std::string>{"", "", ""}));
}

// Ten coins force the video. A refusal must leave the refresh callback uncalled as well as the
// level, the store, the coins and the log.
TEST_F(EnhanceControllerTest, ARefusedVideoChangesNothing) {
    HoldVideos();
    Const::Coin = Util::FloatInfinityNumber(10.0f);
    EnhanceController c(1, nullptr);
    int refreshed = 0;
    c.TryLevelUp([&refreshed] { ++refreshed; });
    Answer(false);
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(c.NowLevel(), 1);
    EXPECT_EQ(StoredLevel(1), 1);
    EXPECT_FLOAT_EQ(Coins(), 10);
    EXPECT_TRUE(EnhanceEvents().empty());
}

TEST_F(EnhanceControllerTest, AVideoAnsweredAfterThePanelIsGoneStillGivesTheLevel) {
    HoldVideos();
    auto c = std::make_unique<EnhanceController>(2, nullptr);
    c->TryLevelUp(nullptr);
    // The held callback outlives the controller here, so it must not reach the level or the event
    // through the destroyed object.
    c.reset();
    Answer(true);
    EXPECT_EQ(User::Data::CoinLv(), 2);
    EXPECT_EQ(EnhanceEvents().size(), 1u);
}

TEST_F(EnhanceControllerTest, AnUnknownIdIsLoggedWithAnEmptyNameAndEvent) {
    HoldVideos();
    std::vector<int32_t> refreshedIds;
    EnhanceController c(3, [&refreshedIds](int32_t id) { refreshedIds.push_back(id); });
    c.TryLevelUp(nullptr);
    ASSERT_EQ(AdParams().size(), 2u);
    EXPECT_EQ(AdParams()[1].Value, "");
    Answer(true);
    ASSERT_EQ(EnhanceEvents().size(), 1u);
    EXPECT_EQ(Head(*EnhanceEvents()[0])[1], "EnhanceType=");
    c.AdditionalRefreshView();
    // The single entry comes from the explicit call above, so the list also shows that the earned
    // video did not call this handler by itself.
    EXPECT_EQ(refreshedIds, std::vector<int32_t>{3});
    EnhanceController(0, nullptr).AdditionalRefreshView();  // no handler: nothing happens
}

}  // namespace
