/*
 * Drives YarrowLog and AnalyticsManager through the fake world and checks what reaches the
 * service: names, parameter order and kinds, launch and day counts, and the stored list of sent
 * names. An event sent before the service has answered is queued and goes out on the answer;
 * YarrowLog and the manager each keep a queue of their own. A YarrowLog event carries the caller's
 * parameters, then the common ones, then the stage ones, and a loading step adds its progress at
 * the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "telemetry/EventLogger.h"
#include "telemetry/LogKey.h"
#include "telemetry/LogParams.h"
#include "telemetry/PlayDayReader.h"
#include "telemetry/RCData.h"
#include "telemetry/SessionCounter.h"
#include "telemetry/SessionCounterBehaviour.h"
#include "telemetry/TelemetryWorld.h"

namespace {

class YarrowLogTest : public TelemetryWorld {
  protected:
    // A missing or wrongly typed parameter records a failure and yields -1, so the test runs on
    // instead of std::get throwing on the wrong alternative.
    int64_t Int(const LogResult& e, const std::string& name) {
        const LogParam* p = Find(e, name);
        if (!p || !p->IsInteger()) {
            ADD_FAILURE() << name << " missing or not an integer in " << e.EventName;
            return -1;
        }
        return std::get<int64_t>(p->Param);
    }
    std::string Text(const LogResult& e, const std::string& name) {
        const LogParam* p = Find(e, name);
        if (!p || !p->IsText()) {
            ADD_FAILURE() << name << " missing or not a text in " << e.EventName;
            return "?";
        }
        return std::get<std::string>(p->Param);
    }
    int CountOf(const LogResult& e, const std::string& name) {
        int n = 0;
        for (const auto& p : e.Parameters) n += p.Name == name;
        return n;
    }
};

TEST_F(YarrowLogTest, EventsWaitForTheServiceAndThenGoFirstInArrivalOrder) {
    YarrowLog::Send(LogKey::Event_0010_Splash);  // no analytics object at all yet
    // Must be set before StartAnalytics, or the fake would answer as soon as the manager asks.
    service->answerAtOnce = false;
    StartAnalytics();
    YarrowLog::Send(LogKey::Event_0030_HomeDisplay);
    EXPECT_TRUE(service->events.empty());
    EXPECT_EQ(YarrowLog::WaitingCount(), 2u);

    service->Answer();
    // These two are sent after the answer, so the order below shows that the events which had to
    // wait are not overtaken.
    YarrowLog::Send(LogKey::Event_StageStart);
    YarrowLog::Send(LogKey::Event_ReturnHome);
    EXPECT_EQ(service->Names(), (std::vector<std::string>{"Event_0010_Splash", "Event_0030_HomeDisplay",
                                                          "Event_StageStart", "Event_ReturnHome"}));
    EXPECT_EQ(YarrowLog::WaitingCount(), 0u);
}

TEST_F(YarrowLogTest, CallerParametersThenCommonThenStageParametersWithTheirKinds) {
    StartAnalytics();
    // StageNo is expected one above StageID and SameStagePlay one above RetryCount: 4 gives 5 and
    // 2 gives 3.
    User::Data::StageID = 4;
    Game::Inst()->StageName = "Stage05";
    Const::Session::RetryCount = 2;
    YarrowLog::Send(LogKey::Event_ReleaseFacility,
                    LogParams::ReleaseFacility("Register", 3, "CashRegister_01"));
    ASSERT_EQ(service->events.size(), 1u);
    const LogResult& e = service->events[0];
    EXPECT_EQ(ParamNames(e),
              (std::vector<std::string>{"FacilityType", "FacilityID", "ObjectName", "AppName", "StartDay",
                                        "TodaySessionCount", "TotalSessionCount", "StageID", "StageNo",
                                        "StageName", "day_count", "SameStagePlay"}));
    EXPECT_EQ(Text(e, "FacilityType"), "Register");
    EXPECT_EQ(Int(e, "FacilityID"), 3);
    EXPECT_EQ(Text(e, "AppName"), "Quorvale");
    EXPECT_EQ(Text(e, "StartDay"), "");  // first launch on this device
    EXPECT_EQ(Int(e, "TodaySessionCount"), 1);
    EXPECT_EQ(Int(e, "TotalSessionCount"), 1);
    EXPECT_EQ(Int(e, "StageID"), 4);
    EXPECT_EQ(Int(e, "StageNo"), 5);
    EXPECT_EQ(Text(e, "StageName"), "Stage05");
    EXPECT_EQ(Int(e, "day_count"), 0);
    EXPECT_EQ(Int(e, "SameStagePlay"), 3);

    // Stage values are read for each event; the play data of the session keeps its kinds.
    User::Data::StageID = 5;
    // This adds to the event list, which may move its elements, so the reference e must not be
    // used from here on.
    YarrowLog::Send(LogKey::Event_StageStart, Game::Inst()->GetPlayData("StartGame"));
    const LogResult& play = service->events.at(1);
    EXPECT_EQ(Int(play, "StageID"), 5);
    EXPECT_EQ(Int(play, "IsWin"), 0);
    EXPECT_EQ(Text(play, "SizeLv"), "1");
    EXPECT_EQ(Text(play, "Route"), "StartGame");
    EXPECT_EQ(ParamNames(play).front(), "IsWin");
}

// Sent again, a key's event carries exactly this call's parameters, whatever the last call of
// that key carried (more, fewer, other kinds in the same places).
TEST_F(YarrowLogTest, AKeySentAgainCarriesOnlyThisCallsParameters) {
    StartAnalytics();
    // The lists shrink from three parameters to none, grow to one that reuses a name with a text,
    // and end with the first list again, so anything left over from the call before would show.
    const std::vector<std::vector<LogParam>> calls = {
        {LogParam("a", int64_t{1}), LogParam("b", "two"), LogParam("c", 3.5)},
        {},
        {LogParam("a", "one, a text this time and longer than a short one")},
        {LogParam("a", int64_t{1}), LogParam("b", "two"), LogParam("c", 3.5)},
    };
    for (const auto& call : calls) {
        YarrowLog::Send(LogKey::Event_ReleaseFacility, call);
        const LogResult& e = service->events.back();
        // Nine parameters follow the caller's: four common ones and five for the stage. The four
        // calls thus give 12, 9, 10 and 12 in all.
        ASSERT_EQ(e.Parameters.size(), call.size() + 9);
        for (size_t i = 0; i < call.size(); ++i) {
            EXPECT_EQ(e.Parameters[i].Name, call[i].Name);
            EXPECT_EQ(e.Parameters[i].Value, call[i].Value);
            EXPECT_EQ(e.Parameters[i].Param, call[i].Param);
        }
        EXPECT_EQ(e.Parameters[call.size()].Name, "AppName");
        EXPECT_EQ(e.Parameters.back().Name, "SameStagePlay");
    }
}

TEST_F(YarrowLogTest, TheFiveLoadingStepsShareOneNameAndDifferByProgress) {
    StartAnalytics();
    const std::pair<LogKey, int64_t> steps[] = {{LogKey::Event_GameLoading_000, 0},
                                                {LogKey::Event_GameLoading_025, 25},
                                                {LogKey::Event_GameLoading_050, 50},
                                                {LogKey::Event_GameLoading_075, 75},
                                                {LogKey::Event_GameLoading_100, 100}};
    for (const auto& [key, progress] : steps) {
        YarrowLog::Send(key);
        const LogResult& e = service->events.back();
        EXPECT_EQ(e.EventName, "Event_0020_GameLoading") << ToString(key);
        // Progress comes after the stage parameters, unlike those a caller passes, and it follows
        // from the key alone, as no list is passed.
        EXPECT_EQ(e.Parameters.back().Name, "Progress");
        EXPECT_EQ(Int(e, "Progress"), progress);
        EXPECT_EQ(CountOf(e, "Progress"), 1);
    }
    // A key without a step must not inherit the Progress of the loading event sent just before it.
    YarrowLog::Send(LogKey::Event_0010_Splash);
    EXPECT_EQ(Find(service->events.back(), "Progress"), nullptr);
}

TEST_F(YarrowLogTest, ABTestLabelsAppearInLaterEventsOnceEachAndAreReplacedInPlace) {
    StartAnalytics();
    YarrowLog::Send(LogKey::Event_0010_Splash);
    // Applied while the remote values still hold their defaults, which gives the labels NoTest and
    // N. The event already sent stays without them.
    FirebaseRemoteConfigController::AddAnalyticsParams();
    YarrowLog::Send(LogKey::Event_0030_HomeDisplay);
    RCData::Values().ABTestName = "PriceB";
    RCData::Values().ABTestID = "B";
    FirebaseRemoteConfigController::AddAnalyticsParams();  // applied again on a scene reload
    YarrowLog::Send(LogKey::Event_StageStart);

    ASSERT_EQ(service->events.size(), 3u);
    EXPECT_EQ(Find(service->events[0], "ABTestName"), nullptr);
    // The labels stand between the common and the stage parameters. Both later events must match
    // this one list, so the second call has to overwrite the values and neither append another
    // pair nor move the first.
    const std::vector<std::string> expected{
        "AppName", "StartDay", "TodaySessionCount", "TotalSessionCount", "ABTestName",   "ABTestID",
        "StageID", "StageNo",  "StageName",         "day_count",         "SameStagePlay"};
    EXPECT_EQ(ParamNames(service->events[1]), expected);
    EXPECT_EQ(ParamNames(service->events[2]), expected);
    EXPECT_EQ(Text(service->events[1], "ABTestName"), "NoTest");
    EXPECT_EQ(Text(service->events[1], "ABTestID"), "N");
    EXPECT_EQ(Text(service->events[2], "ABTestName"), "PriceB");
    EXPECT_EQ(Text(service->events[2], "ABTestID"), "B");
}

TEST_F(YarrowLogTest, LaunchCountsAndPlayDaysFollowTheLocalCalendar) {
    clock.Set(1700058600);  // 23:30 local, 14:30 UTC
    struct Launch {
        int64_t advance;
        int64_t today, total, day;
        bool startDayEmpty;
    };
    // The local times are 23:30, 23:40, 00:40, 00:40 three days on, and 00:41. Days are counted by
    // midnights passed, not by 24-hour spans: the third launch is only 4200 seconds after the
    // first and reads day 1, and the fourth, 263400 seconds after it, just over three days, reads
    // 4.
    const Launch launches[] = {
        {0, 1, 1, 0, true},          {600, 2, 2, 0, false},  // same local day
        {3600, 1, 3, 1, false},                              // past local midnight, still the same UTC day
        {3 * 86400, 1, 4, 4, false},                         // three days later
        {60, 2, 5, 4, false},
    };
    std::string firstStartDay;
    for (size_t i = 0; i < std::size(launches); ++i) {
        const Launch& l = launches[i];
        // The first pass uses the process the fixture has made. Relaunch leaves the clock alone,
        // so the advances add up, and the time is moved before analytics starts so that the launch
        // is counted on its new day.
        if (i) Relaunch();
        clock.Advance(l.advance);
        StartAnalytics();
        YarrowLog::Send(LogKey::Event_Today1stSession);
        ASSERT_EQ(service->events.size(), 1u);
        const LogResult& e = service->events[0];
        SCOPED_TRACE(i);
        EXPECT_EQ(Int(e, "TodaySessionCount"), l.today);
        EXPECT_EQ(Int(e, "TotalSessionCount"), l.total);
        EXPECT_EQ(Int(e, "day_count"), l.day);
        // The first launch has no earlier start to report; the second is the first to see the
        // stored one, which later launches must repeat unchanged.
        const std::string startDay = Text(e, "StartDay");
        EXPECT_EQ(startDay.empty(), l.startDayEmpty);
        if (i == 1) firstStartDay = startDay;
        if (i > 1) {
            EXPECT_EQ(startDay, firstStartDay);  // the first launch's moment, kept
        }
    }
    EXPECT_EQ(std::get<int32_t>(disk.Committed().at("SC_Session")), 5);
    EXPECT_EQ(std::get<int32_t>(disk.Committed().at("SC_DaySession")), 2);
}

TEST_F(YarrowLogTest, CountsAreFixedForTheRunAndAPlacedCounterDoesNotCountAgain) {
    StartAnalytics();
    // A launch is counted once: a counter placed in the scene must report the existing count and
    // leave the saved total at 1.
    auto* placed = Make("counter")->AddComponent<SessionCounterBehaviour>();
    EXPECT_EQ(placed->AllSessionCount(), 1);
    EXPECT_EQ(placed->TodaySessionCount(), 1);
    YarrowLog::Send(LogKey::Event_0010_Splash);
    YarrowLog::Send(LogKey::Event_0010_Splash);
    EXPECT_EQ(Int(service->events[1], "TotalSessionCount"), 1);
    EXPECT_EQ(std::get<int32_t>(disk.Committed().at("SC_Session")), 1);
}

TEST_F(YarrowLogTest, SentNamesAreRememberedOnceInFirstSentOrderAcrossLaunches) {
    StartAnalytics();
    YarrowLog::Send(LogKey::Event_0010_Splash);
    YarrowLog::Send(LogKey::Event_GameLoading_000);
    YarrowLog::Send(LogKey::Event_GameLoading_025);
    YarrowLog::Send(LogKey::Event_0010_Splash);
    // Parsing with exceptions off turns broken text into a discarded value, so the comparison
    // fails instead of the parser throwing. Each call reads the disk afresh.
    auto stored = [this] {
        return nlohmann::json::parse(std::get<std::string>(disk.Committed().at("EL_SentLogs")), nullptr,
                                     false);
    };
    EXPECT_EQ(stored(),
              nlohmann::json::parse(R"({"_sentLogs":["Event_0010_Splash","Event_0020_GameLoading"]})"));

    Relaunch();
    StartAnalytics();
    YarrowLog::Send(LogKey::Event_StageStart);
    EXPECT_EQ(stored()["_sentLogs"],
              nlohmann::json::parse(R"(["Event_0010_Splash","Event_0020_GameLoading","Event_StageStart"])"));

    // A name already sent is skipped by a once-only event, and sent again by an every-time one.
    YarrowLog::Inst().SendLog("Event_StageStart", {}, true, ESameLogRepeatState::Once);
    YarrowLog::Inst().SendLog("Event_StageStart", {}, true, ESameLogRepeatState::Every);
    // One event from the key sent after the relaunch and one from the every-time call; the fake is
    // new, so the first launch's events are not in it.
    EXPECT_EQ(service->events.size(), 2u);
}

TEST_F(YarrowLogTest, AStoredSentListThatDoesNotReadBackStartsEmpty) {
    // The text breaks off before its closing brackets, so it is not valid JSON, and even the
    // readable name in it must not be kept.
    platform::Prefs::SetString("EL_SentLogs", "{\"_sentLogs\": [1, \"Event_A\", \"Event_A\"");
    platform::Prefs::Save();
    Relaunch();
    EXPECT_TRUE(EventLogger::SentLogs().empty());
    StartAnalytics();
    YarrowLog::Send(LogKey::Event_ReturnHome);
    EXPECT_EQ(EventLogger::SentLogs(), std::vector<std::string>{"Event_ReturnHome"});
}

TEST_F(YarrowLogTest, NullIsIgnoredAndDebugAllSendSendsEveryOtherKeyInValueOrder) {
    StartAnalytics();
    YarrowLog::Send(LogKey::Null);
    EXPECT_TRUE(service->events.empty());
    YarrowLog::DebugAllSend();
    // Null holds value 0, so the key of value i lands at index i - 1. Loading keys with a shared
    // name still give one event each.
    ASSERT_EQ(service->events.size(), static_cast<size_t>(LogKeyCount - 1));
    for (int32_t i = 1; i < LogKeyCount; ++i)
        EXPECT_EQ(service->events[i - 1].EventName, EventNameOf(static_cast<LogKey>(i)));
    EXPECT_EQ(service->events[0].EventName, "Event_0010_Splash");
    EXPECT_EQ(service->events.back().EventName, "Event_INTRetryCnt");
}

TEST_F(YarrowLogTest, EventNamesOverFortyCharactersOrEmptyAreRefused) {
    AnalyticsManager* analytics = StartAnalytics();
    // Forty is the last length allowed and forty-one the first refused, so the pair pins the
    // limit.
    const std::string forty(40, 'a');
    const std::string fortyOne(41, 'a');
    analytics->SendLogEvent(forty);
    analytics->SendLogEvent(fortyOne, LogParam("x", int64_t{1}));
    analytics->SendLogEvents("", {});
    EXPECT_EQ(service->Names(), std::vector<std::string>{forty});
    EXPECT_TRUE(platform::Debug::Contains(
        "SendLogEvent: eventName length error. Must be 40 characters or less.", platform::LogLevel::Error));
    EXPECT_TRUE(
        platform::Debug::Contains("SendLogEvent: eventName is null or empty.", platform::LogLevel::Error));
}

TEST_F(YarrowLogTest, DirectEventsBeforeInitialisationWaitAndTheServiceGetsAFreshUserId) {
    service->answerAtOnce = false;
    AnalyticsManager* analytics = StartAnalytics();
    // Sent straight to the manager, this waits in the manager's own queue and not in YarrowLog's.
    analytics->SendLogEvent("test", LogParam("score", int64_t{12345}));
    EXPECT_FALSE(analytics->Initialized());
    EXPECT_TRUE(service->events.empty());
    service->Answer();
    ASSERT_TRUE(analytics->Initialized());
    ASSERT_EQ(service->Names(), std::vector<std::string>{"test"});
    EXPECT_EQ(std::get<int64_t>(service->events[0].Parameters.at(0).Param), 12345);

    const std::string id = service->userId;
    // The text form of a GUID: 32 hex digits in groups of 8, 4, 4, 4 and 12, with hyphens at 8,
    // 13, 18 and 23, 36 characters in all.
    ASSERT_EQ(id.size(), 36u);
    for (size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[dash], '-');
    EXPECT_TRUE(platform::Debug::Contains("guid: " + id));
    EXPECT_TRUE(service->collectionEnabled);
    EXPECT_EQ(service->signUpMethod, "Google");
    EXPECT_EQ(service->timeout, 1800);

    Relaunch();
    // The id is made anew for each launch and not read back from the disk, so the two must differ.
    StartAnalytics();
    EXPECT_EQ(service->userId.size(), 36u);
    EXPECT_NE(service->userId, id);
}

TEST_F(YarrowLogTest, AnUnavailableServiceKeepsEveryEventInMemoryAndSaysSoOnce) {
    service->status = DependencyStatus::UnavailableMissing;
    AnalyticsManager* analytics = StartAnalytics();
    YarrowLog::Send(LogKey::Event_0010_Splash);
    YarrowLog::Send(LogKey::Event_0030_HomeDisplay);
    analytics->SendLogEvent("app_launch_start_loading");
    // Gives the manager some frames in which a repeated error or a late send would show.
    StepFrames(3);
    EXPECT_FALSE(analytics->Initialized());
    EXPECT_TRUE(service->events.empty());
    EXPECT_EQ(YarrowLog::WaitingCount(), 2u);
    EXPECT_EQ(analytics->WaitingCount(), 1u);
    int errors = 0;
    // A line counts only when it is an error and begins with this message; find returning 0 means
    // a match at the very start.
    for (const auto& line : platform::Debug::Captured())
        errors += line.level == platform::LogLevel::Error &&
                  line.text.find("Could not resolve all Firebase dependencies: UnavailableMissing") == 0;
    EXPECT_EQ(errors, 1);
}

}  // namespace
