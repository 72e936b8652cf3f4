#pragma once
// The in-app review prompt. The first request of a run makes the service handle and fetches the
// review information; later requests reuse it and only launch the prompt.
#include <optional>

#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "telemetry/InAppReviewService.h"

class AppReview : public platform::Component {
  public:
    static AppReview* Inst() { return _inst.get(); }

    // Starts RequestProcess on the review component (made, kept across scenes, when missing).
    static void Request();
    static platform::Co RequestProcess();

    static bool HasReviewInfo() { return _playReviewInfo.has_value(); }
    // Forgets the handle and the information (a new run; tests).
    static void ResetState();

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline platform::Ref<AppReview> _inst;
    static inline bool _reviewManager = false;  // the service handle was made
    static inline std::optional<ReviewInfo> _playReviewInfo;
};
