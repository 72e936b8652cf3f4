/*
 * Records notification calls in memory and logs them. Channels are kept one per id, and scheduled
 * entries stay in the list until they are cancelled together, since no timer runs here.
 */
#include "telemetry/LocalNotificationServiceLocal.h"

#include "platform/Log.h"

namespace {
void Line(const std::string& text) { platform::Debug::Log("LocalNotification -> " + text); }
}  // namespace

void LocalNotificationServiceLocal::RegisterChannel(const NotificationChannel& channel) {
    Line("RegisterChannel id \"" + channel.id + "\", name \"" + channel.name + "\", description \"" +
         channel.description + "\", importance " + std::to_string(channel.importance));
    for (auto& c : _channels) {
        if (c.id == channel.id) {
            // Registering a known id replaces the channel in its old place, so the list gets no
            // duplicates.
            c = channel;
            return;
        }
    }
    _channels.push_back(channel);
}

void LocalNotificationServiceLocal::CancelAllDisplayed() { Line("CancelAllDisplayedNotifications"); }

void LocalNotificationServiceLocal::CancelAllScheduled() {
    Line("CancelAllScheduledNotifications");
    // The id counter is left alone, so ids given out before the cancel are not used again.
    _scheduled.clear();
}

int32_t LocalNotificationServiceLocal::Schedule(const std::string& title, const std::string& text,
                                                int32_t badgeCount, double fireAfterSeconds,
                                                const std::string& channelId) {
    int32_t id = _nextId++;
    Line("Schedule id " + std::to_string(id) + " on channel \"" + channelId + "\" in " +
         std::to_string(fireAfterSeconds) + " s: \"" + title + "\"");
    // The values must follow the field order of Scheduled.
    _scheduled.push_back({id, title, text, channelId, badgeCount, fireAfterSeconds});
    return id;
}
