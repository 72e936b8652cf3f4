/*
 * Keeps one program-wide pointer to the installed review service, with a local one, built on first
 * use, behind it.
 */
#include "telemetry/InAppReviewService.h"

#include "telemetry/InAppReviewServiceLocal.h"

namespace {
InAppReviewService* g_service = nullptr;
}

const char* ToString(ReviewErrorCode code) { return platform::NameOf(ReviewErrorCodeNames, code); }

InAppReviewService::~InAppReviewService() {
    // A destroyed service uninstalls itself, unless another has replaced it, so Current does not
    // return a dead object.
    if (g_service == this) g_service = nullptr;
}

InAppReviewService& InAppReviewService::Current() {
    static InAppReviewServiceLocal local;
    return g_service ? *g_service : local;
}

// Null brings the local service back.
void InAppReviewService::Install(InAppReviewService* service) { g_service = service; }
