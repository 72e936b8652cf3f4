#pragma once
// Behaviour attached to a GameObject. The engine calls the hooks in the frame order; timed
// sequences started here stop when the object is destroyed or deactivated.
#include <cstdint>

#include "platform/Co.h"
#include "platform/Object.h"

namespace platform {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    // Read many times a frame by every behaviour: the object's transform, kept when attached.
    Transform* transform() const { return _transform; }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and the object active in the hierarchy (kept up to date as those change).
    bool isActiveAndEnabled() const { return _live; }

    Coroutine StartCoroutine(Co co);
    void StopCoroutine(Coroutine run);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame hooks a component does not override tell the engine so the first time they run,
    // and are not called again: most components use one hook or none. (An override never calls
    // these base versions.)
    virtual void Update() { _noUpdate = true; }
    virtual void FixedUpdate() { _noFixedUpdate = true; }
    virtual void LateUpdate() { _noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class Engine;
    friend class Scheduler;

    // Recomputes _live from the component's and its object's flags.
    void RefreshLive();
    // Counts components going live: only one that did since the engine last looked can start.
    static inline uint64_t s_wentLive = 0;

    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;  // the object's own, for the component's whole life
    uint32_t _firstRun = UINT32_MAX;  // head of this host's list of runs
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable delivered without a matching OnDisable
    bool _destroyed = false;
    bool _live = false;  // enabled, not destroyed, object alive and active in the hierarchy
    bool _noUpdate = false, _noFixedUpdate = false, _noLateUpdate = false;
    uint8_t _asleepIn = 0;  // the engine's hook lists it was set aside from while not live
    size_t _engineIndex = 0;  // position in the engine's update list
};

}  // namespace platform
