/*
 * Forwards notification requests to the current service and turns JSON text into a launch intent.
 * SetLaunchIntentFromJson parses first and hands the intent on only if the text is a JSON object.
 * Single fields that don't fit don't stop it: they keep their defaults and are named in the error
 * text, which is logged.
 */
#include "telemetry/LocalPushNotification.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

using nlohmann::json;

void LocalPushNotification::RegisterChannel(const std::string& cannelId, const std::string& title,
                                            const std::string& description) {
    LocalNotificationService::Current().RegisterChannel({cannelId, title, description, kImportance});
}

void LocalPushNotification::AllClear() {
    LocalNotificationService& s = LocalNotificationService::Current();
    s.CancelAllDisplayed();
    s.CancelAllScheduled();
}

// The elapsed time is passed on as the delay in seconds, counted from the call.
void LocalPushNotification::AddSchedule(const std::string& title, const std::string& message,
                                        int32_t badgeCount, int32_t elapsedTime,
                                        const std::string& cannelId) {
    LocalNotificationService::Current().Schedule(title, message, badgeCount, elapsedTime, cannelId);
}

// Asks the player nothing; it only waits for one frame.
platform::Co LocalPushNotification::RequestPermission() { co_await platform::NextFrame(); }

std::optional<NotificationIntent> LocalPushNotification::GetLastIntent() {
    return LocalNotificationService::Current().GetLastNotificationIntent();
}

// True means the text was an object, not that each field was good: error may still list fields
// left at their defaults. On false, out is untouched.
bool LocalPushNotification::TryParseIntent(std::string_view text, NotificationIntent& out,
                                           std::string& error) {
    error.clear();
    // Parsing without exceptions gives a discarded value on bad text, which is tested next.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "notification intent: expected a JSON object";
        return false;
    }
    NotificationIntent intent;
    std::string problems;
    // Gathers the complaints in one text, parted by "; ", so a single log line covers them all.
    auto note = [&](const char* key, const char* expected) {
        problems += std::string(problems.empty() ? "" : "; ") + "\"" + key + "\" should be " + expected +
                    ", using the default";
    };
    auto text_ = [&](const char* key, std::string& field) {
        auto it = root.find(key);
        // A missing or null key is no problem and keeps the default without a note.
        if (it == root.end() || it->is_null()) return;
        if (it->is_string())
            field = it->get<std::string>();
        else
            note(key, "a text");
    };
    auto int_ = [&](const char* key, int32_t& field) {
        auto it = root.find(key);
        if (it == root.end() || it->is_null()) return;
        // Compared as 64 bits before narrowing: 3000000000 is above 2147483647, so the field keeps
        // its default and a note is added. A value written as 5.0 is not an integer to the parser
        // and is noted too.
        if (it->is_number_integer() && it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
            it->get<int64_t>() <= std::numeric_limits<int32_t>::max())
            field = static_cast<int32_t>(it->get<int64_t>());
        else
            note(key, "a whole number in the 32-bit range");
    };
    text_("channel", intent.Channel);
    int_("id", intent.Id);
    int_("badgeCount", intent.BadgeCount);
    text_("intentData", intent.IntentData);
    text_("title", intent.Title);
    text_("text", intent.Text);
    if (!problems.empty()) error = "notification intent: " + problems;
    out = std::move(intent);
    return true;
}

bool LocalPushNotification::SetLaunchIntentFromJson(std::string_view text, std::string& error) {
    NotificationIntent intent;
    if (!TryParseIntent(text, intent, error)) {
        platform::Debug::LogError(error);
        return false;
    }
    // Reached with a usable intent, so the field problems are logged and the intent is still set.
    if (!error.empty()) platform::Debug::LogError(error);
    LocalNotificationService::Current().SetLaunchIntent(std::move(intent));
    return true;
}
