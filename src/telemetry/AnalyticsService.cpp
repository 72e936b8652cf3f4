/*
 * Looks up a dependency status's name, with "UnavailableOther" as the fallback.
 */
#include "telemetry/AnalyticsService.h"

const char* ToString(DependencyStatus status) {
    return platform::NameOf(DependencyStatusNames, status, "UnavailableOther");
}
