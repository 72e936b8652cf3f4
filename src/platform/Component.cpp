#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace platform {

Component::~Component() {
    if (_firstRun != UINT32_MAX) Scheduler::Current().HostGone(this);
}

void Component::RefreshLive() {
    const bool was = _live;
    _live = _enabled && !_destroyed && _gameObject && !_gameObject->IsDestroyed() &&
            _gameObject->activeInHierarchy();
    if (_live && !was) {
        ++s_wentLive;
        if (_asleepIn)
            if (Engine* e = Engine::Current()) e->WakeHooks(this);
    }
    if (_live == was || !_gameObject) return;
    _gameObject->NoteShape();
    // A volume that goes live or dead between steps must be taken again by the contact world.
    if (_gameObject->transform()->_colliders) _gameObject->transform()->TellContacts();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshLive();
    if (!_gameObject || _destroyed || !_awoken || !_gameObject->activeInHierarchy()) return;
    if (enabled && !_enabledCalled) {
        _enabledCalled = true;
        OnEnable();
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

Coroutine Component::StartCoroutine(Co co) {
    // An inactive or destroyed host cannot run sequences, as in the editor's engine.
    if (_destroyed || !_gameObject || !_gameObject->activeInHierarchy()) return {};
    return Scheduler::Current().Start(this, std::move(co));
}

void Component::StopCoroutine(Coroutine run) { Scheduler::Current().Stop(run); }

void Component::StopAllCoroutines() { Scheduler::Current().StopAllOf(this); }

}  // namespace platform
