#pragma once
// A stop-handle for one started run. Dispose() ends it; letting the handle go does not, so it can
// be copied and stored freely. Disposing twice, or after the run ended, is harmless.
#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class DisposableCoroutine {
  public:
    DisposableCoroutine() = default;
    DisposableCoroutine(platform::Coroutine run, platform::Component* host);

    void Dispose();

    platform::Coroutine Run() const { return _run; }
    platform::Component* Host() const { return _host.get(); }

  private:
    platform::Coroutine _run;
    platform::Ref<platform::Component> _host;
};
