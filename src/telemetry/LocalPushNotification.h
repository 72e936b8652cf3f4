#pragma once
// The game's face of local notifications: one channel, a clear-all around pause and resume, and
// the launch intent (the notification the player opened the game from).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Co.h"
#include "telemetry/LocalNotificationService.h"

class LocalPushNotification {
  public:
    static constexpr int32_t kImportance = 4;

    static void RegisterChannel(const std::string& cannelId, const std::string& title,
                                const std::string& description);
    // Clears every shown and scheduled notification of the application.
    static void AllClear();
    static void AddSchedule(const std::string& title, const std::string& message, int32_t badgeCount,
                            int32_t elapsedTime, const std::string& cannelId);
    // The permission request; on this platform it only waits one frame.
    static platform::Co RequestPermission();

    static std::optional<NotificationIntent> GetLastIntent();

    // Reads a launch intent from JSON text, e.g.
    //   {"channel": "1", "id": 3, "badgeCount": 1, "intentData": "daily", "title": "T", "text": "B"}
    // Every field is optional. Text that is not a JSON object gives false and the reason in
    // error; a field of the wrong kind is named in error and keeps its default.
    static bool TryParseIntent(std::string_view json, NotificationIntent& out, std::string& error);
    // Parses the text and hands it to the service as the launch intent. On false nothing is set.
    static bool SetLaunchIntentFromJson(std::string_view json, std::string& error);
};
