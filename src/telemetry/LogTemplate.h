#pragma once
// The day-bucketed event template: day-0 funnel events ("Day0_P00_010_Sprash" …) and every-day
// events ("Day3_SessionTime" …). Placed in a scene, the component measures the stay in the
// foreground and reports it when the app goes to the background.
#include <string>

#include "platform/EnumTable.h"

#include "telemetry/LogBase.h"

class LogTemplate : public LogBase {
  public:
    // Day-0 events. TITLE counts plays in its tag ("P01"); the others are "P00".
    enum class Retention0Type { SPLASH, LOADING_0, LOADING_50, LOADING_100, TITLE };
    // In the keys of the once-markers.
    static constexpr auto Retention0TypeNames = platform::EnumNames<Retention0Type>({
        {Retention0Type::SPLASH, "SPLASH"},
        {Retention0Type::LOADING_0, "LOADING_0"},
        {Retention0Type::LOADING_50, "LOADING_50"},
        {Retention0Type::LOADING_100, "LOADING_100"},
        {Retention0Type::TITLE, "TITLE"},
    });
    // Every-day events.
    enum class AllType { TIME, NUM, Test };

    static const char* ToString(Retention0Type type);
    static std::string Retention0Name(Retention0Type type);
    static std::string AllName(AllType type);

    // Sent only on day 0.
    static void Retention0(Retention0Type type);
    static void All(AllType type);
    // For SPLASH to LOADING_100: whether the type's once-marker exists, writing it when it does
    // not. False for the other types.
    static bool isSent(Retention0Type type);

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
};
