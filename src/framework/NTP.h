#pragma once
// The network time: asks the time-stamp endpoint for the current Unix time and corrects the
// answer by how long the request took on the device clock. The endpoint's base address and
// time-out are the build configuration "Network" ("TimeStampBaseUrl", "TimeStampTimeOutSeconds");
// with no base address no request is made and the answer is "none" at once.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/ComponentBase.h"
#include "platform/Co.h"
#include "platform/Ref.h"

class NTP : public KestoUL::Behaviour::ComponentBase {
  public:
    using TimestampCallback = std::function<void(std::optional<int64_t>)>;

    static constexpr const char* kPath = "/prod/timeStamp";
    static constexpr float kDefaultTimeOutSeconds = 5.0f;

    // The endpoint: the configured base address followed by "/prod/timeStamp"; "" when no base
    // address is configured.
    static std::string NTP_URL();
    static float TimeOutSeconds();

    // Calls back once with the server time at the moment of the callback, or with none when the
    // request failed or no endpoint is configured (then at once, inside this call).
    void GetTimestamp(TimestampCallback callback);

    // GETs the endpoint and calls back with the integer part of the answer, 0 on any failure.
    platform::Co Get(std::function<void(int64_t)> callback);

    // The device clock as Unix seconds.
    static int64_t ToUnixTime();

    // The integer seconds before the first "." of a time-stamp body; false for anything that
    // is not a non-negative whole number there (surrounding white space is allowed).
    static bool TryParseTimestamp(std::string_view body, int64_t& out);

  private:
    static platform::Co Request(platform::Ref<NTP> self, int64_t before, TimestampCallback callback);
};
