#include "telemetry/AppOpenAdManager.h"

AppOpenAdManager& AppOpenAdManager::Instance() {
    static AppOpenAdManager instance;
    return instance;
}

void AppOpenAdManager::Initialize(std::function<void()> onComplete) {
    if (onComplete) onComplete();
}

platform::Co AppOpenAdManager::ShowBootAdsCoroutine() {
    if (!IsEnable) co_return;
    // With app-open ads on, the load-and-show flow would go here.
    co_return;
}
