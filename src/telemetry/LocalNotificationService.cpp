/*
 * Chooses between the installed notification service and a local fallback made on first use.
 */
#include "telemetry/LocalNotificationService.h"

#include "telemetry/LocalNotificationServiceLocal.h"

namespace {
LocalNotificationService* g_service = nullptr;
}

LocalNotificationService::~LocalNotificationService() {
    if (g_service == this) g_service = nullptr;
}

LocalNotificationService& LocalNotificationService::Current() {
    static LocalNotificationServiceLocal local;
    return g_service ? *g_service : local;
}

// Ownership stays with the caller; passing null brings the local service back.
void LocalNotificationService::Install(LocalNotificationService* service) { g_service = service; }
