/*
 * Collects coroutine handles so they can be stopped together; the list is then emptied, so it can
 * be filled and disposed again.
 */
#include "framework/DisposableCoroutines.h"

#include "platform/Component.h"

DisposableCoroutines::DisposableCoroutines(platform::Component* host) : _host(host) {}

DisposableCoroutines& DisposableCoroutines::Add(platform::Coroutine run) {
    _runs.push_back(run);
    return *this;
}

void DisposableCoroutines::Dispose() {
    for (const platform::Coroutine& run : _runs) platform::Scheduler::Current().Stop(run);
    _runs.clear();
}
