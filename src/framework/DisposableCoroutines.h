#pragma once
// Stop-handles for the runs started on one host; Dispose() ends every run added, in the order
// added. Letting the list go does not stop anything.
#include <vector>

#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class DisposableCoroutines {
  public:
    explicit DisposableCoroutines(platform::Component* host);

    DisposableCoroutines& Add(platform::Coroutine run);
    void Dispose();

    size_t Count() const { return _runs.size(); }
    platform::Component* Host() const { return _host.get(); }

  private:
    platform::Ref<platform::Component> _host;
    std::vector<platform::Coroutine> _runs;
};
