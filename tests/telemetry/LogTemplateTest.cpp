/*
 * Checks the event names, parameters and saved counters that LogTemplate produces, using a
 * settable clock, a recording service and a fake disk. A test usually starts analytics, sends an
 * event and reads it back from the end of the service's list. Relaunching and moving the clock
 * between starts shows what survives in the saved data.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "telemetry/LogTemplate.h"
#include "telemetry/TelemetryWorld.h"

namespace {

using R0 = LogTemplate::Retention0Type;
using AllT = LogTemplate::AllType;

class LogTemplateTest : public TelemetryWorld {
  protected:
    // Half an hour before local midnight, so one hour's advance reaches the next calendar day.
    LogTemplateTest() { clock.Set(1700058600); }  // 2023/11/15 23:30:00 local (UTC+9)

    // Needs at least one recorded event, since back() on an empty vector is undefined.
    const LogResult& Last() const { return service->events.back(); }
    template <typename T>
    T Get(const LogResult& e, const std::string& name) {
        // A missing or differently typed parameter is reported with the event's name and a default
        // value is returned, so std::get cannot throw. The type matters: SessionCount is text in
        // SessionNum events but a double in TextLog.
        const LogParam* p = Find(e, name);
        if (!p || !std::holds_alternative<T>(p->Param)) {
            ADD_FAILURE() << name << " missing or of another kind in " << e.EventName;
            return T{};
        }
        return std::get<T>(p->Param);
    }
};

TEST_F(LogTemplateTest, DayZeroFunnelNamesAndNoCommonParameters) {
    StartAnalytics();
    const std::pair<R0, const char*> cases[] = {{R0::SPLASH, "Day0_P00_010_Sprash"},
                                                {R0::LOADING_0, "Day0_P00_020_Loading0"},
                                                {R0::LOADING_50, "Day0_P00_030_Loading50"},
                                                {R0::LOADING_100, "Day0_P00_040_Loading100"},
                                                {R0::TITLE, "Day0_P01_010_Top"}};
    for (const auto& [type, name] : cases) {
        LogTemplate::Retention0(type);
        EXPECT_EQ(Last().EventName, name);
        EXPECT_TRUE(Last().Parameters.empty());
    }
}

TEST_F(LogTemplateTest, DaysAndLaunchCountsFollowTheLocalCalendarAcrossLaunches) {
    StartAnalytics();
    LogTemplate::All(AllT::NUM);
    EXPECT_EQ(Last().EventName, "Day0_SessionNum");
    EXPECT_EQ(Get<std::string>(Last(), "SessionCount"), "1");

    Relaunch();
    clock.Advance(3600);  // past local midnight
    // Starts after the clock has moved, so this launch is counted at 00:30 on the 16th.
    StartAnalytics();
    LogTemplate::Retention0(R0::SPLASH);  // day-0 only
    EXPECT_TRUE(service->events.empty());
    LogTemplate::All(AllT::NUM);
    EXPECT_EQ(Last().EventName, "Day1_SessionNum");
    EXPECT_EQ(Get<std::string>(Last(), "SessionCount"), "1");  // a new day starts again at 1
    LogTemplate::All(AllT::Test);
    EXPECT_EQ(Last().EventName, "Day1_TextLog");
    // Two launches overall but one today: the total runs on across midnight while the daily count
    // restarts.
    EXPECT_EQ(Get<double>(Last(), "SessionCount"), 2.0);
    EXPECT_EQ(Get<double>(Last(), "TodaySessionCount"), 1.0);
    EXPECT_EQ(Get<std::string>(Last(), "StartDay"), "2023/11/15 23:30:00");
    EXPECT_EQ(Get<std::string>(Last(), "LastPlayDay"), "2023/11/16 00:30:00");
    EXPECT_TRUE(platform::Debug::Contains("load Log SaveDataSessionCount : 1"));
    // The log line above shows the 1 that was loaded, and the disk holds 2 once this launch is
    // added.
    EXPECT_EQ(std::get<float>(disk.Committed().at("LOG_SAVE_DATA_SessionCount")), 2.0f);

    // From the tenth launch of a day on, the count is bucketed.
    platform::Prefs::SetFloat("LOG_SAVE_DATA_TodaySessionCount", 9);
    // Nine launches are stored for today and the next start makes ten, the first count reported as
    // Over10.
    platform::Prefs::Save();
    Relaunch();
    StartAnalytics();
    LogTemplate::All(AllT::NUM);
    EXPECT_EQ(Get<std::string>(Last(), "SessionCount"), "Over10");
}

TEST_F(LogTemplateTest, ThePlacedTemplateReportsTheForegroundStayWhenPausedOnceTheServiceIsUp) {
    service->answerAtOnce = false;
    StartAnalytics();
    Make("log")->AddComponent<LogTemplate>();
    StepSeconds(2.5f);
    engine.SendApplicationPause(true);
    EXPECT_TRUE(service->events.empty());
    // The session time and session number wait here until the service answers, then go out in that
    // order.
    EXPECT_EQ(LogBase::WaitingCount(), 2u);

    service->Answer();
    StepFrames(1);  // the template sees the service ready
    ASSERT_EQ(service->Names(), (std::vector<std::string>{"Day0_SessionTime", "Day0_SessionNum"}));
    // The event carries whole seconds, 2.5 becoming 2, while the saved total keeps the fraction.
    EXPECT_EQ(Get<double>(service->events[0], "Seconds"), 2.0);
    EXPECT_NEAR(std::get<float>(disk.Committed().at("LOG_SAVE_DATA_TotalSessionTime")), 2.5f, 0.05f);

    engine.SendApplicationPause(false);  // the stay starts again
    StepSeconds(1.5f);
    engine.SendApplicationPause(true);
    EXPECT_EQ(service->events.at(2).EventName, "Day0_SessionTime");
    EXPECT_EQ(Get<double>(service->events[2], "Seconds"), 1.0);
}

TEST_F(LogTemplateTest, IsSentMarksTheEarlyFunnelStepsOnce) {
    EXPECT_FALSE(LogTemplate::isSent(R0::LOADING_50));
    // The first query returned false and set the mark, so the same question now returns true.
    EXPECT_TRUE(LogTemplate::isSent(R0::LOADING_50));
    EXPECT_EQ(std::get<int32_t>(disk.Committed().at("LOG_EvRetentionLOADING_50")), 1);
    EXPECT_FALSE(LogTemplate::isSent(R0::SPLASH));
    EXPECT_FALSE(LogTemplate::isSent(R0::TITLE));
    // TITLE is not marked at all, so asking again still gives false and no key is stored.
    EXPECT_FALSE(LogTemplate::isSent(R0::TITLE));
    EXPECT_FALSE(platform::Prefs::HasKey("LOG_EvRetentionTITLE"));
}

}  // namespace
