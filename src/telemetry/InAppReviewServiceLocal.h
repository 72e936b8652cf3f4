#pragma once
// In-app review without a store: writes each request to the log and answers at once without
// error; the prompt itself is only a log line.
#include "telemetry/InAppReviewService.h"

class InAppReviewServiceLocal final : public InAppReviewService {
  public:
    void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) override;

  private:
    uint64_t _nextInfo = 1;
};
