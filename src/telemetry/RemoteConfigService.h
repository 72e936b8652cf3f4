#pragma once
// A remote-configuration service, as FirebaseRemoteConfigController reads it. The game ships
// without one; the interface is here so fetching can be switched on without touching callers.
#include <string>

#include "platform/EnumTable.h"

enum class ValueSource { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };
inline constexpr auto ValueSourceNames = platform::EnumNames<ValueSource>({
    {ValueSource::StaticValue, "StaticValue"},
    {ValueSource::RemoteValue, "RemoteValue"},
    {ValueSource::DefaultValue, "DefaultValue"},
});
const char* ToString(ValueSource source);

struct RemoteConfigValue {
    ValueSource Source = ValueSource::StaticValue;
    std::string Text;
};

class RemoteConfigService {
  public:
    virtual ~RemoteConfigService() = default;
    virtual RemoteConfigValue GetValue(const std::string& key) const = 0;
    virtual std::string LastFetchStatus() const = 0;
    virtual std::string LastFetchFailureReason() const = 0;
};
