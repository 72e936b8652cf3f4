#include "framework/DisposableCoroutine.h"

#include "platform/Component.h"

DisposableCoroutine::DisposableCoroutine(platform::Coroutine run, platform::Component* host)
    : _run(run), _host(host) {}

void DisposableCoroutine::Dispose() {
    // A destroyed host has stopped its runs already; the handle is stale and stopping it is a no-op.
    platform::Scheduler::Current().Stop(_run);
    _run = {};
}
