/*
 * Shared constants for the framework: scene names, durations in seconds, and the log-level,
 * platform and language enums, all compile-time values with no state.
 */
#pragma once
// Application constants. The outside services' keys are build configuration, not constants.
#include <cstdint>

struct KestoAppDefine {
    struct SceneName {
        static constexpr const char* AppLaunch = "AppLaunch";
        static constexpr const char* Common = "Common";
        static constexpr const char* Title = "Title";
        static constexpr const char* MainGame = "MainGame";
        static constexpr const char* MainMap = "MainMap";
        static constexpr const char* Expedition = "Expedition";
        // The scene LoadingManager loads between the old scene and the target.
        static constexpr const char* Empty = "Empty";
        static constexpr const char* Test = "Test";
    };
    struct Time {
        static constexpr int32_t SECONDS_OF_HOUR = 3600;
        static constexpr int32_t SECONDS_OF_ONE_DAY = 86400;
    };
    struct LocalNotification {
        // 12 hours: 12 * 3600 = 43200.
        static constexpr int32_t LOCAL_NOTIFICATION_TIME_SECOND = 43200;
    };
    static constexpr float AUTO_SAVE_INTERVAL_SECOND = 10.0f;

    enum class LogLevel { DEBUG = 0, INFO = 1, WARN = 2, ERROR = 3, FATAL = 4 };
    enum class Platform { UNKNOWN = 0, IOS = 1, ANDROID = 2 };
    // English has the value 0 and is the default of a new KestoAppData.
    enum class LanguageEnum { English = 0 };
};
