/*
 * Runs the in-app review prompt in two steps, first asking the service for review information and
 * then launching the prompt with it. Request finds or creates the component and starts
 * RequestProcess on it. The information is kept in state shared by all requests, so once it has
 * come, later requests go straight to the launch until ResetState clears it.
 */
#include "telemetry/AppReview.h"

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {
// Shared between the coroutine and the service's callback, so a late answer still has somewhere to
// be written if the coroutine has gone.
struct InfoAnswer {
    bool done = false;
    ReviewErrorCode code = ReviewErrorCode::NoError;
    ReviewInfo info;
};
struct LaunchAnswer {
    bool done = false;
    ReviewErrorCode code = ReviewErrorCode::NoError;
};
}  // namespace

void AppReview::Awake() {
    if (_inst && _inst.get() != this) {
        platform::Debug::LogError("AppReview: an instance already exists; destroying the duplicate on \"" +
                                  gameObject()->name + "\"");
        platform::Destroy(gameObject());
        return;
    }
    _inst = this;
}

void AppReview::OnDestroy() {
    if (!_inst.get()) _inst.Reset();
}

void AppReview::Request() {
    AppReview* review = Inst();
    if (!review) {
        platform::GameObject* obj = platform::GameObject::Create("AppReview");
        // Keeps the object, and the coroutine running on it, across scene changes.
        platform::DontDestroyOnLoad(obj);
        review = obj->AddComponent<AppReview>();
    }
    review->StartCoroutine(RequestProcess());
}

platform::Co AppReview::RequestProcess() {
    // A first request whose information did not come asks again rather than launching the
    // prompt with nothing.
    if (!_reviewManager || !_playReviewInfo) {
        if (!_reviewManager) {
            platform::Debug::Log("review : _reviewManager initialize");
            _reviewManager = true;
        }
        auto answer = std::make_shared<InfoAnswer>();
        InAppReviewService::Current().RequestReviewFlow([answer](ReviewErrorCode code, ReviewInfo info) {
            answer->done = true;
            answer->code = code;
            answer->info = info;
        });
        InfoAnswer* pending = answer.get();  // the frame keeps the answer alive while it waits
        // An answer given inside the call is already done, so the wait is skipped.
        if (!answer->done) co_await platform::WaitUntil([pending] { return pending->done; });
        platform::Debug::Log(std::string("review : requestFlowOperation error : ") + ToString(answer->code));
        // After an error _playReviewInfo stays empty, so the next request asks again.
        if (answer->code != ReviewErrorCode::NoError) co_return;
        _playReviewInfo = answer->info;
    }
    auto launch = std::make_shared<LaunchAnswer>();
    InAppReviewService::Current().LaunchReviewFlow(*_playReviewInfo, [launch](ReviewErrorCode code) {
        launch->done = true;
        launch->code = code;
    });
    LaunchAnswer* launching = launch.get();
    if (!launch->done) co_await platform::WaitUntil([launching] { return launching->done; });
    platform::Debug::Log(std::string("appreview error : ") + ToString(launch->code));
}

void AppReview::ResetState() {
    _reviewManager = false;
    _playReviewInfo.reset();
}
