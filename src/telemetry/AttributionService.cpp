/*
 * Chooses between an installed attribution service and a built-in local one, and connects
 * whichever is current.
 */
#include "telemetry/AttributionService.h"

#include "platform/BuildConfig.h"
#include "telemetry/AttributionServiceLocal.h"

namespace {
AttributionService* g_service = nullptr;
}

const char* ToString(AttributionAppStore store) { return platform::NameOf(AttributionAppStoreNames, store); }

AttributionService::~AttributionService() {
    // A destroyed service uninstalls itself, so Current() falls back to the local one instead of a
    // dangling pointer.
    if (g_service == this) g_service = nullptr;
}

AttributionService& AttributionService::Current() {
    static AttributionServiceLocal local;
    return g_service ? *g_service : local;
}

// Takes no ownership; null restores the local service.
void AttributionService::Install(AttributionService* service) { g_service = service; }

void AttributionService::ConnectFromConfig() {
    AttributionService& s = Current();
    s.GetInstance(platform::BuildConfig::GetString("Services", "Attribution.ApiKey", ""));
    s.SetAppStoreType(AttributionAppStore::googleplay);
    s.Connect();
}
