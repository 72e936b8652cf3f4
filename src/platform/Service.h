#pragma once
// The one way code reaches up the layers: a service interface I is declared in the lowest folder
// that calls it, a higher layer implements it and installs one instance at boot, and callers ask
// Service<I>::Get() (null while none is installed, so each caller keeps its harmless fallback).
// One slot per interface; the installer keeps ownership. Single-threaded, no allocation.
namespace platform {

template <class I>
class Service {
  public:
    static I* Get() { return _installed; }
    // Replaces whatever is installed.
    static void Install(I* service) { _installed = service; }
    // Empties the slot only when `service` is the installed one.
    static void Uninstall(I* service) {
        if (_installed == service) _installed = nullptr;
    }

  private:
    static inline I* _installed = nullptr;
};

}  // namespace platform
