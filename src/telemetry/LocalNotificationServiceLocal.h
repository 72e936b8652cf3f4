/*
 * Declares an in-memory notification service whose lists can be read back, so a caller can check
 * what was registered and scheduled.
 */
#pragma once
// Local notifications kept in memory: nothing is shown, each call is written to the log.
#include <vector>

#include "telemetry/LocalNotificationService.h"

class LocalNotificationServiceLocal final : public LocalNotificationService {
  public:
    // One Schedule call as it was made; the delay is the number of seconds asked for, not a clock
    // time.
    struct Scheduled {
        int32_t id;
        std::string title, text, channelId;
        int32_t badgeCount;
        double fireAfterSeconds;
    };

    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAllDisplayed() override;
    void CancelAllScheduled() override;
    int32_t Schedule(const std::string& title, const std::string& text, int32_t badgeCount,
                     double fireAfterSeconds, const std::string& channelId) override;
    // Returns a copy and keeps the stored intent, so asking again gives the same answer.
    std::optional<NotificationIntent> GetLastNotificationIntent() override { return _launchIntent; }
    // Replaces the earlier intent; an empty optional clears it.
    void SetLaunchIntent(std::optional<NotificationIntent> intent) override {
        _launchIntent = std::move(intent);
    }

    const std::vector<NotificationChannel>& Channels() const { return _channels; }
    const std::vector<Scheduled>& ScheduledList() const { return _scheduled; }

  private:
    std::vector<NotificationChannel> _channels;
    std::vector<Scheduled> _scheduled;
    std::optional<NotificationIntent> _launchIntent;
    int32_t _nextId = 1;
};
