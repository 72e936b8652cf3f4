/*
 * Plays both steps of the review flow by logging them and calling back with NoError before
 * returning.
 */
#include "telemetry/InAppReviewServiceLocal.h"

#include <string>

#include "platform/Log.h"

void InAppReviewServiceLocal::RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) {
    platform::Debug::Log("InAppReview -> RequestReviewFlow");
    // Ids count up from 1, so the first request gets 1 and the next 2; an untouched ReviewInfo
    // holds 0.
    if (done) done(ReviewErrorCode::NoError, ReviewInfo{_nextInfo++});
}

void InAppReviewServiceLocal::LaunchReviewFlow(const ReviewInfo& info,
                                               std::function<void(ReviewErrorCode)> done) {
    platform::Debug::Log("InAppReview -> LaunchReviewFlow (review information " + std::to_string(info.id) +
                         "): the review prompt would open here");
    if (done) done(ReviewErrorCode::NoError);
}
