#pragma once
// The in-app review service: a two-step flow, first the review information, then the prompt
// launched with it. Answers come on the main thread (possibly inside the call). The local
// implementation (InAppReviewServiceLocal) writes what it would be asked; tests install a fake.
#include <cstdint>
#include <functional>

#include "platform/EnumTable.h"

enum class ReviewErrorCode {
    NoError = 0,
    PlayStoreNotFound = 1,
    ErrorRequestingFlow = 2,
    ErrorLaunchingFlow = 3
};
inline constexpr auto ReviewErrorCodeNames = platform::EnumNames<ReviewErrorCode>({
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::PlayStoreNotFound, "PlayStoreNotFound"},
    {ReviewErrorCode::ErrorRequestingFlow, "ErrorRequestingFlow"},
    {ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
});
const char* ToString(ReviewErrorCode code);

struct ReviewInfo {
    uint64_t id = 0;
};

class InAppReviewService {
  public:
    virtual ~InAppReviewService();

    // The service in use: the installed one, else the local one.
    static InAppReviewService& Current();
    static void Install(InAppReviewService* service);

    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) = 0;
};
