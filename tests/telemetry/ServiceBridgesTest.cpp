/*
 * Checks the thin layers between the game and outside services: review prompts, attribution, and
 * local notifications with their launch intent. Fakes are installed through each service's static
 * Install call, and the code under test then reaches them without being handed a pointer. The
 * review fake answers inside the call, but the tests still step frames so that the requesting flow
 * can finish. Results are read from what the fakes recorded and from the captured log.
 */
#include <gtest/gtest.h>

#include "platform/BuildConfig.h"
#include "support/HeadlessWorld.h"
#include "telemetry/AppReview.h"
#include "telemetry/AttributionService.h"
#include "telemetry/InAppReviewService.h"
#include "telemetry/LocalNotificationServiceLocal.h"
#include "telemetry/LocalPushNotification.h"

namespace {

class FakeReview final : public InAppReviewService {
  public:
    ReviewErrorCode infoAnswer = ReviewErrorCode::NoError;
    int requests = 0;
    std::vector<uint64_t> launchedWith;
    void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) override {
        ++requests;
        // The count is raised first, so the first request yields id 101 and the second 102. A
        // failed request uses up an id too, which lets a test tell which answer was launched.
        done(infoAnswer, ReviewInfo{static_cast<uint64_t>(100 + requests)});
    }
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) override {
        launchedWith.push_back(info.id);
        done(ReviewErrorCode::NoError);
    }
};

class FakeAttribution final : public AttributionService {
  public:
    // One list for the three methods, so the order between them can be checked as well.
    std::vector<std::string> calls;
    void GetInstance(const std::string& apiKey) override { calls.push_back("key:" + apiKey); }
    void SetAppStoreType(AttributionAppStore store) override { calls.push_back(ToString(store)); }
    void Connect() override { calls.push_back("connect"); }
};

class ServiceBridgesTest : public testing_support::HeadlessWorld {
  protected:
    ServiceBridgesTest() {
        AppReview::ResetState();
        InAppReviewService::Install(&review);
        LocalNotificationService::Install(&notifications);
    }
    ~ServiceBridgesTest() override {
        // Components are destroyed while the fakes still exist, since members outlive the
        // destructor body.
        engine.DestroyAll();
        AppReview::ResetState();
        platform::BuildConfig::ClearOverrides();
    }
    FakeReview review;
    LocalNotificationServiceLocal notifications;
};

TEST_F(ServiceBridgesTest, SecondReviewRequestReusesTheFirstInformation) {
    AppReview::Request();
    StepFrames(2);
    AppReview::Request();
    StepFrames(2);
    EXPECT_EQ(review.requests, 1);
    // Both launches carry 101; a second request would have produced 102.
    EXPECT_EQ(review.launchedWith, (std::vector<uint64_t>{101, 101}));
    EXPECT_TRUE(platform::Debug::Contains("review : _reviewManager initialize"));
    // This line is logged on success too, with NoError as its code, so its presence does not mean
    // a failure.
    EXPECT_TRUE(platform::Debug::Contains("review : requestFlowOperation error : NoError"));
    EXPECT_TRUE(platform::Debug::Contains("appreview error : NoError"));
}

TEST_F(ServiceBridgesTest, ReviewInformationNotObtainedShowsNoPromptAndIsAskedForAgain) {
    review.infoAnswer = ReviewErrorCode::ErrorRequestingFlow;
    AppReview::Request();
    StepFrames(2);
    EXPECT_TRUE(review.launchedWith.empty());
    EXPECT_TRUE(platform::Debug::Contains("review : requestFlowOperation error : ErrorRequestingFlow"));
    review.infoAnswer = ReviewErrorCode::NoError;
    AppReview::Request();
    StepFrames(2);
    EXPECT_EQ(review.requests, 2);
    // The failed first request took 101 and was not kept, so the retry asks again and launches
    // with 102.
    EXPECT_EQ(review.launchedWith, std::vector<uint64_t>{102});
}

TEST_F(ServiceBridgesTest, SecondReviewComponentDestroysItsOwnObject) {
    auto* first = Make("review")->AddComponent<AppReview>();
    platform::GameObject* other = Make("other");
    other->AddComponent<AppReview>();
    // No frame is stepped, so the duplicate's object must already be destroyed when AddComponent
    // returns. The first component remains the instance.
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(AppReview::Inst(), first);
    EXPECT_TRUE(platform::Debug::Contains("AppReview", platform::LogLevel::Error));
}

TEST_F(ServiceBridgesTest, AttributionConnectsWithTheConfiguredKeyAndTheLocalOneNeverLogsIt) {
    const std::string key = "ZZTESTKEY0123456789ABCDEFGHIJKLM";
    // The raw string is split in two so that the key can be joined in between its quotes.
    platform::BuildConfig::Override("Services", R"({"Attribution": {"ApiKey": ")" + key + R"("}})");
    FakeAttribution fake;
    AttributionService::Install(&fake);
    AttributionService::ConnectFromConfig();
    // The order matters to this check: key first, then store type, and the connection last.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"key:" + key, "googleplay", "connect"}));
    // Goes back to the local implementation, and also drops the pointer to a fake that lives only
    // in this test.
    AttributionService::Install(nullptr);

    AttributionService::ConnectFromConfig();  // the local one
    EXPECT_TRUE(platform::Debug::Contains("Attribution -> Connect"));
    // Goes through every captured line, so the earlier connection through the fake is covered
    // along with the local one.
    for (const auto& line : platform::Debug::Captured()) EXPECT_EQ(line.text.find(key), std::string::npos);
}

TEST_F(ServiceBridgesTest, ChannelAndClearAll) {
    LocalPushNotification::RegisterChannel("1", "Quorvale", "PushNotification");
    LocalPushNotification::AddSchedule("t", "m", 1, 60, "1");
    ASSERT_EQ(notifications.Channels().size(), 1u);
    // The caller passes no importance, so the value comes from RegisterChannel's side.
    EXPECT_EQ(notifications.Channels()[0].importance, 4);
    EXPECT_EQ(notifications.ScheduledList().size(), 1u);
    LocalPushNotification::AllClear();
    EXPECT_TRUE(notifications.ScheduledList().empty());
}

TEST_F(ServiceBridgesTest, LaunchIntentFromJson) {
    std::string error;
    EXPECT_FALSE(LocalPushNotification::GetLastIntent().has_value());

    ASSERT_TRUE(LocalPushNotification::SetLaunchIntentFromJson(
        R"({"channel": "1", "id": 7, "badgeCount": 2, "intentData": "daily", "title": "T", "text": "B"})",
        error));
    EXPECT_TRUE(error.empty());
    auto intent = LocalPushNotification::GetLastIntent();
    ASSERT_TRUE(intent.has_value());
    EXPECT_EQ(intent->Channel, "1");
    EXPECT_EQ(intent->Id, 7);
    EXPECT_EQ(intent->BadgeCount, 2);
    EXPECT_EQ(intent->IntentData, "daily");
    EXPECT_EQ(intent->Title, "T");
    EXPECT_EQ(intent->Text, "B");

    // A field of the wrong kind is named and keeps its default; the rest is read.
    ASSERT_TRUE(LocalPushNotification::SetLaunchIntentFromJson(R"({"id": "seven", "title": "X"})", error));
    // The call returned true and still filled in the error, so a non-empty error alone does not
    // mean the JSON was refused.
    EXPECT_NE(error.find("\"id\""), std::string::npos);
    intent = LocalPushNotification::GetLastIntent();
    // The id is 0 and not the earlier 7: an accepted object replaces the whole intent and is not
    // merged into it.
    EXPECT_EQ(intent->Id, 0);
    EXPECT_EQ(intent->Title, "X");

    // Not an object: refused, the earlier intent stays.
    EXPECT_FALSE(LocalPushNotification::SetLaunchIntentFromJson("[1, 2", error));
    EXPECT_FALSE(error.empty());
    // Still the title from the second JSON, as a refused text leaves the stored intent untouched.
    EXPECT_EQ(LocalPushNotification::GetLastIntent()->Title, "X");
}

}  // namespace
