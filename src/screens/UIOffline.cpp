#include "screens/UIOffline.h"

#include <memory>

#include "platform/BlockPool.h"
#include "telemetry/NetworkCheck.h"

platform::Co UIOffline::Delay(float seconds, std::function<void()> endAction) {
    co_await platform::Wait(seconds);
    if (endAction) endAction();
}

namespace {
// The check's time-out: the flag travels in the sequence's frame (pooled), not in a callback
// that would take it to the heap.
platform::Co TimeOut(float seconds, std::shared_ptr<bool> flag) {
    co_await platform::Wait(seconds);
    *flag = true;
}
}  // namespace

platform::Co UIOffline::CheckFlow(platform::Ref<platform::Component> mb, float timeout,
                                  std::function<void()> onTimeout, std::function<void()> onSuccess) {
    IsOnline = false;
    if (!mb) co_return;
    // A probe left behind by a stopped check only sets IsOnline, which is harmless.
    mb->StartCoroutine(NetworkCheck::Start([] { IsOnline = true; }));
    // Shared with the delay run, which may outlive this check.
    auto timedOut = std::allocate_shared<bool>(platform::PoolAllocator<bool>(), false);
    if (timeout > 0) mb->StartCoroutine(TimeOut(timeout, timedOut));
    bool* timedOutFlag = timedOut.get();
    co_await platform::WaitUntil([timedOutFlag] { return IsOnline || *timedOutFlag; });
    if (!IsOnline) {
        if (onTimeout) onTimeout();
        co_await platform::WaitUntil([] { return IsOnline; });
    }
    if (onSuccess) onSuccess();
}

void UIOffline::Activate(std::function<void()> onSuccess) {
    _onSuccess = std::move(onSuccess);
    // The action is stored before this return, so a repeated call replaces it without adding a
    // second handler.
    if (_armed || !_btnTryAgain) return;
    _armed = true;
    platform::Ref<UIOffline> self(this);
    _btnTryAgain->onClick.Add([self] {
        if (self) self->TryAgain();
    });
}

void UIOffline::TryAgain() {
    StopCoroutine(_check);
    _check = StartCoroutine(CheckFlow(platform::Ref<platform::Component>(this), 0, nullptr, _onSuccess));
}

bool UIOffline::IsChecking() const { return platform::Scheduler::Current().IsRunning(_check); }
