#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/GameController.h"
#include "numbers/FloatInfinityNumber.h"
#include "platform/Log.h"
#include "platform/Ping.h"
#include "platform/TempDir.h"
#include "play/Const.h"
#include "run/GameSession.h"
#include "screens/UIGaming.h"
#include "shop/ShopReleaseObject.h"
#include "shop/StageBase.h"
#include "screens/UIManager.h"
#include "support/ReachableNetwork.h"
#include "telemetry/NetworkCheck.h"

namespace {

class GameSessionTest : public ::testing::Test {
  protected:
    GameSessionTest() {
        platform::Debug::SetCapture(true);
        testing_support::UseReachableNetwork();
    }
    ~GameSessionTest() override {
        NetworkCheck::ResetState();
        platform::Debug::SetCapture(false);
        platform::Debug::ClearCaptured();
    }

    run::SessionOptions Options(bool autoplay) const {
        run::SessionOptions o;
        o.DataDir = dir.Path();
        o.Seed = 5;
        o.ClockStart = 1798102800;  // 2026-12-24 09:00
        o.Autoplay = autoplay;
        return o;
    }
    // seconds is a point on the game clock, not a duration: Run(s, 3.9) followed by Run(s, 4.5)
    // adds about 0.6 seconds. A time already reached ticks nothing, and frames in which the clock
    // stands still do not count.
    static void Run(GameSession& s, double seconds) {
        while (platform::Time::timeAsDouble() < seconds) s.Tick(1.0f / 60.0f);
    }
    std::vector<nlohmann::json> Analytics() const {
        std::vector<nlohmann::json> lines;
        std::ifstream f(dir.File("analytics.jsonl"));
        for (std::string line; std::getline(f, line);) {
            // A malformed line does not throw here; it gives a discarded value, and the check
            // below reports its text.
            lines.push_back(nlohmann::json::parse(line, nullptr, false));
            EXPECT_FALSE(lines.back().is_discarded()) << line;
        }
        return lines;
    }

    // Belongs to the fixture so that it outlives the sessions, which are locals of the tests, and
    // the log can still be read after them.
    TempDir dir;
};

// An entry without a name gives an empty string, so an index here is also the index of the line.
std::vector<std::string> Names(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> names;
    for (const auto& l : lines) names.push_back(l.value("name", ""));
    return names;
}

// The search includes from itself, so starting at an event's own index finds that event again.
// Gives -1 when there is none.
int IndexOf(const std::vector<std::string>& names, const std::string& name, int from = 0) {
    for (int i = from; i < static_cast<int>(names.size()); ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

}  // namespace

TEST_F(GameSessionTest, AnAutoplayLaunchGoesFromTheLoadingSceneToPlayAndLogsWhatARealSessionSends) {
    {
        // Lives in its own block, so the session is gone before its log is read.
        GameSession s(Options(true));
        std::string error;
        ASSERT_TRUE(s.Start(error)) << error;
        EXPECT_EQ(s.Stage(), nullptr) << "the shop is built by the scene load, not at start";
        // Has to be long enough for everything expected below, from the first release floors to
        // the interstitial and its completion.
        Run(s, 150);
        nlohmann::json d = s.Dump();
        EXPECT_EQ(d["state"], "Play") << "the bot's first touch on the shop started the play";
        for (const char* screen : {"Coin", "Gaming", "Title"})
            EXPECT_NE(std::find(d["screens"].begin(), d["screens"].end(), screen), d["screens"].end())
                << screen;
        EXPECT_GT(d["served"].get<int>(), 0);
        int open = 0;
        // Adds a comparison result, 1 or 0, and so counts the open objects.
        for (const auto& o : d["objects"]) open += o["state"] == "open";
        EXPECT_GE(open, 5) << "the bot paid into release floors";
        // The title's start-dependent parts followed the bot's first touch.
        UIManager* ui = UIManager::Inst();
        ASSERT_NE(ui, nullptr);
        platform::GameObject* title = ui->GetInstance(UIList::Title);
        platform::GameObject* gaming = ui->GetInstance(UIList::Gaming);
        ASSERT_TRUE(title && gaming);
        EXPECT_FALSE(title->transform()->Find("StartHint")->gameObject()->activeSelf());
        EXPECT_TRUE(gaming->transform()->Find("Progress")->gameObject()->activeSelf());
        // Its gauge follows the unlocks: some done, not all.
        const float fill = gaming->GetComponent<UIGaming>()->_view.ProgressGauge->fillAmount;
        EXPECT_GT(fill, 0.0f);
        EXPECT_LT(fill, 1.0f);
        // The gauge keeps what it saw open: it still agrees with the unlock order as it stands.
        ASSERT_NE(StageBase::Inst, nullptr);
        const auto& order = StageBase::Inst->ReleaseOrderList;
        int released = 0;
        // A null entry counts as not released, yet it still counts in order.size() below.
        for (const auto& o : order) released += o && o->IsReleased();
        // Compared exactly, so the gauge must come from the same single division; summing a step
        // per unlock could differ in the last bit.
        EXPECT_EQ(fill, static_cast<float>(released) / static_cast<float>(order.size()));
        // The counter has settled on the balance.
        EXPECT_EQ(s.CoinCounterText(), Const::Coin.ToCounterText());
        s.Quit();
    }

    const std::vector<nlohmann::json> lines = Analytics();
    const std::vector<std::string> n = Names(lines);
    // The launch in order: the loading steps, the title, the first play.
    int at = IndexOf(n, "Event_0010_Splash");
    ASSERT_GE(at, 0);
    std::vector<double> progress;
    // Parameters are pairs of name and value. The progress may be logged as text or as a number,
    // so both are brought to double.
    for (const auto& l : lines)
        if (l["name"] == "Event_0020_GameLoading")
            for (const auto& p : l["params"])
                if (p[0] == "Progress")
                    progress.push_back(p[1].is_string() ? std::stod(p[1].get<std::string>())
                                                        : p[1].get<double>());
    // The whole list is compared, so a repeated, skipped or swapped step fails.
    EXPECT_EQ(progress, (std::vector<double>{0, 25, 50, 75, 100}));
    for (const char* next : {"Event_0030_HomeDisplay", "Event_0040_1stPlay", "Event_StageStart"}) {
        const int i = IndexOf(n, next, at);
        EXPECT_GT(i, at) << next << " after the one before it";
        // A missing event gives -1; keeping the larger index lets the next search go on from the
        // last event found.
        at = std::max(at, i);
    }
    // The play: facilities released, play-time marks, the minute's interstitial, and the quit.
    EXPECT_GE(IndexOf(n, "Event_ReleaseFacility", at), 0);
    EXPECT_GE(IndexOf(n, "Event_1150_PlayTime", at), 0);
    const int intStart = IndexOf(n, "Event_1000_INTStart", at);
    EXPECT_GE(intStart, 0);
    EXPECT_GT(IndexOf(n, "Event_1010_INTComp", intStart), intStart);
    // Nothing may be logged after the quit, not even while the session is being destroyed.
    EXPECT_EQ(n.back(), "Event_AppQuit");
}

TEST_F(GameSessionTest, AScreenAskedForOpensOnceTheTitleIsUpAndAKeyWithoutATemplateOpensNothing) {
    struct Case {
        UIList key;
        bool opens;
    } cases[] = {{UIList::Settings, true}, {UIList::Garden, false}};
    for (const Case& c : cases) {
        GameSession s(Options(false));
        // Asked for before Start, when there is no title yet, so the session has to hold the
        // request until then.
        s.OpenScreenWhenReady(c.key);
        std::string error;
        ASSERT_TRUE(s.Start(error)) << error;
        Run(s, 4);
        nlohmann::json d = s.Dump();
        // Without the bot nobody touches the shop, so the game is still waiting at the title after
        // four seconds.
        EXPECT_EQ(d["state"], "Title");
        const bool open =
            std::find(d["screens"].begin(), d["screens"].end(), ToString(c.key)) != d["screens"].end();
        EXPECT_EQ(open, c.opens) << ToString(c.key);
    }
}

namespace {

// The dump must have a screens entry: operator[] on a const json does not add a missing key.
bool HasScreen(const nlohmann::json& dump, const char* name) {
    return std::find(dump["screens"].begin(), dump["screens"].end(), name) != dump["screens"].end();
}

}  // namespace

// A scripted player whose every tap is pressed and released within one frame: the touch layer
// and the buttons each get the whole tap.
TEST_F(GameSessionTest, TapsPressedAndReleasedInOneFrameStartThePlayAndWorkTheButtons) {
    run::SessionOptions o = Options(false);
    platform::TouchScript script;
    std::string error;
    // Screen pixels from the top: the shop's floor, SETTINGS at the top right, the settings'
    // CLOSE near the bottom.
    ASSERT_TRUE(script.Parse("4 start 540 1200\n4 end 540 1200\n"
                             "5 start 920 110\n5 end 920 110\n"
                             "6 start 540 1500\n6 end 540 1500\n",
                             error))
        << error;
    o.Script = script;
    GameSession s(std::move(o));
    ASSERT_TRUE(s.Start(error)) << error;
    // Stops just before the tap at second 4, to show that the title was still waiting for it.
    Run(s, 3.9);
    ASSERT_EQ(s.Dump()["state"], "Title");
    Run(s, 4.5);
    // Each tap is judged half a second later: play at 4.5, settings open at 5.5, closed again at
    // 6.5.
    nlohmann::json d = s.Dump();
    EXPECT_EQ(d["state"], "Play") << "the tap on the shop started the play";
    EXPECT_FALSE(HasScreen(d, "Settings"));
    Run(s, 5.5);
    EXPECT_TRUE(HasScreen(s.Dump(), "Settings"));
    Run(s, 6.5);
    d = s.Dump();
    EXPECT_FALSE(HasScreen(d, "Settings"));
    // Closing the settings returns to the running play, not to the title.
    EXPECT_EQ(d["state"], "Play");
}
