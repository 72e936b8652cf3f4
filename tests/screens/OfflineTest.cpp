/*
 * Runs the start-up connectivity gate and the offline screen against a probe whose answer is a
 * global flag. Each test starts the gate, steps time and raises the flag at a chosen moment; the
 * two counters tell whether the time-out or the return online was reported, and how often.
 */
#include "platform/Co.h"
#include "screens/ScreenWorld.h"
#include "screens/UIOffline.h"

namespace {

// The device's connectivity as the stand-in probe sees it.
bool g_deviceOnline = false;
int g_probes = 0;

// Being offline is never reported: the coroutine just keeps waiting, so giving up is left to the
// gate's time-out. The callback is taken by value and so lives in the coroutine across the wait;
// an empty one is allowed.
platform::Co StandInProbe(std::function<void()> onOnline) {
    ++g_probes;
    co_await platform::WaitUntil([] { return g_deviceOnline; });
    if (onOnline) onOnline();
}

class OfflineTest : public ScreenWorld {
  protected:
    OfflineTest() {
        g_deviceOnline = false;
        g_probes = 0;
        UIOffline::IsOnline = false;
        UIOffline::Probe = &StandInProbe;
        host = Make("GameController")->AddComponent<platform::Component>();
    }
    ~OfflineTest() override { UIOffline::Probe = nullptr; }

    // The start-up gate as the game controller runs it: 3 s, then the offline screen.
    void StartGate() {
        host->StartCoroutine(UIOffline::CheckFlow(
            host, 3,
            [this] {
                ++timeouts;
                UIOffline::Open([this] { ++onlineAgain; });
            },
            nullptr));
    }
    UIOffline* Screen() { return ui->GetInstance<UIOffline>(UIList::Offline); }

    platform::Component* host = nullptr;
    int timeouts = 0, onlineAgain = 0;
};

TEST_F(OfflineTest, OnlineWithinTheTimeOutShowsNoScreen) {
    StartGate();
    StepSeconds(1);
    g_deviceOnline = true;
    StepFrames(2);
    EXPECT_TRUE(UIOffline::IsOnline);
    // Steps past the 3 s limit, so a time-out still running after the early answer would show up
    // here.
    StepSeconds(3);
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(Screen(), nullptr);
}

TEST_F(OfflineTest, BackOnlineByItselfTheScreenStaysUntilTheNextTap) {
    StartGate();
    StepSeconds(3.1f);
    EXPECT_EQ(timeouts, 1);
    ASSERT_NE(Screen(), nullptr);
    StepSeconds(7);
    g_deviceOnline = true;
    StepFrames(3);
    EXPECT_TRUE(UIOffline::IsOnline);  // the start-up goes on behind the screen
    ASSERT_NE(Screen(), nullptr);
    Tap(Screen()->_btnTryAgain.get());
    StepFrames(3);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(onlineAgain, 1);
}

TEST_F(OfflineTest, TryAgainWhileOfflineKeepsOneCheckAndWaitsAsLongAsItTakes) {
    StartGate();
    StepSeconds(3.1f);
    UIOffline* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // A repeated time-out arms the same screen again: still one check per tap.
    UIOffline::Open([this] { ++onlineAgain; });
    Tap(screen->_btnTryAgain.get());
    Tap(screen->_btnTryAgain.get());
    EXPECT_TRUE(screen->IsChecking());
    StepSeconds(30);
    EXPECT_EQ(Screen(), screen);
    EXPECT_FALSE(UIOffline::IsOnline);
    g_deviceOnline = true;
    StepFrames(3);
    EXPECT_EQ(Screen(), nullptr);
    // Two Open calls and two taps still end in one callback.
    EXPECT_EQ(onlineAgain, 1);
}

}  // namespace
