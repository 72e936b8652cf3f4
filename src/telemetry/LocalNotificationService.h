#pragma once
// Local notifications: channels, scheduled notifications, and the intent of the notification
// that launched the application. The local implementation (LocalNotificationServiceLocal) keeps
// them in memory and writes each call to the log; tests install a fake.
#include <cstdint>
#include <optional>
#include <string>

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int32_t importance = 4;
};

// What the platform tells of the notification the player opened the game from.
struct NotificationIntent {
    std::string Channel;
    int32_t Id = 0;
    int32_t BadgeCount = 0;
    std::string IntentData;
    std::string Title;
    std::string Text;
};

class LocalNotificationService {
  public:
    virtual ~LocalNotificationService();

    // The service in use: the installed one, else the local one.
    static LocalNotificationService& Current();
    static void Install(LocalNotificationService* service);

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void CancelAllDisplayed() = 0;
    virtual void CancelAllScheduled() = 0;
    // Returns the notification's id.
    virtual int32_t Schedule(const std::string& title, const std::string& text, int32_t badgeCount,
                             double fireAfterSeconds, const std::string& channelId) = 0;
    // The intent the application was launched from, if it was.
    virtual std::optional<NotificationIntent> GetLastNotificationIntent() = 0;
    // The platform hands over the launch intent (a command line, in local runs).
    virtual void SetLaunchIntent(std::optional<NotificationIntent> intent) = 0;
};
