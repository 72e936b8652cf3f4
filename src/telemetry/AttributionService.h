#pragma once
// The install-attribution service. The local implementation (AttributionServiceLocal) only
// writes what the service would be asked; tests install a fake. The API key is a secret of the
// build configuration and never reaches the log.
#include <string>

#include "platform/EnumTable.h"

enum class AttributionAppStore { unspecified, googleplay, amazon };
inline constexpr auto AttributionAppStoreNames = platform::EnumNames<AttributionAppStore>({
    {AttributionAppStore::unspecified, "unspecified"},
    {AttributionAppStore::googleplay, "googleplay"},
    {AttributionAppStore::amazon, "amazon"},
});
const char* ToString(AttributionAppStore store);

class AttributionService {
  public:
    virtual ~AttributionService();

    // The service in use: the installed one, else the local one.
    static AttributionService& Current();
    static void Install(AttributionService* service);

    // Gets the client for the key, sets the Google Play store and connects; the key comes from
    // the build configuration ("Services": "Attribution.ApiKey"). Called once per run and again
    // on every return from the background.
    static void ConnectFromConfig();

    virtual void GetInstance(const std::string& apiKey) = 0;
    virtual void SetAppStoreType(AttributionAppStore store) = 0;
    virtual void Connect() = 0;
};
