#pragma once
// The frame loop and the owner of every object. Tick(realDt) runs one frame in a fixed order:
// time, input, fixed steps (FixedUpdate, then the contact world), Start and Update, timed
// sequences, LateUpdate, teardown of destroyed objects, render, end-of-frame sequences.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Co.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace platform {

class GameObject;
class Component;
class Transform;
class Renderer;
class FixedStepSystem;

enum class LoadSceneMode { Single, Additive };

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run (the most recently created one that is still alive).
    static Engine* Current();

    void Tick(float realDt);
    TimeState& time() { return _time; }
    Scheduler& scheduler() { return _scheduler; }
    void SetRenderer(Renderer* renderer) { _renderer = renderer; }
    void SetPhysics(FixedStepSystem* physics) { _physics = physics; }
    bool IsInFrame() const { return _inFrame; }

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent);
    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* c, float delay = 0);
    void DontDestroyOnLoad(GameObject* obj);
    size_t ObjectCount() const;
    // Every live object, in creation order (destroyed ones skipped).
    template <typename F>
    void ForEachObject(F&& f) const {
        for (const auto& o : _objects)
            if (o && !ObjectDestroyed(o.get())) f(o.get());
    }
    void CollectRoots(const Scene* scene, std::vector<GameObject*>& out) const;
    // Objects are numbered as they are made, so those made since a number are the last ones of
    // the list. A component attached to an object after the frame it was made in is counted:
    // whoever keeps what it found on the objects made before a number, between frames, knows
    // from the count whether they can have taken a component since.
    uint64_t NextObjectSerial() const { return _nextSerial; }
    uint64_t LateAttaches() const { return _lateAttaches; }
    // Every live object made at or after that number, in creation order.
    template <typename F>
    void ForEachObjectSince(uint64_t serial, F&& f) const {
        size_t from = _objects.size();
        while (from > 0 && (!_objects[from - 1] || SerialOf(_objects[from - 1].get()) >= serial)) --from;
        for (size_t i = from; i < _objects.size(); ++i)
            if (const auto& o = _objects[i]; o && !ObjectDestroyed(o.get())) f(o.get());
    }

    // Scenes. Builders are named; loading runs the builder with the new scene as the target of
    // every object created meanwhile.
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(Scene* scene);
    Scene* GetActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    Scene* PersistentScene();
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return _scenes; }
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;

    // Application hooks, delivered to every active and enabled component.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Tear down everything now (used between tests and at exit).
    void DestroyAll();

  private:
    friend class GameObject;
    friend class Component;
    void RegisterComponent(Component* c);
    void MarkDestroyed(GameObject* obj);
    void MarkDestroyed(Component* c);
    void Teardown();
    void TeardownObject(GameObject* obj);
    void TeardownComponent(Component* c);
    void RunDelayedDestroys();
    static bool ObjectDestroyed(const GameObject* o);
    static uint64_t SerialOf(const GameObject* o);
    void CompactComponents();
    void RunFixedSteps();
    void StartNewComponents();
    // Calls one frame hook on the live components of a hook list, dropping from the list those
    // whose hook turned out not overridden or that were torn down meanwhile, and setting aside
    // those not live until they go live again.
    template <void (Component::*Hook)(), bool Component::*Absent, int H>
    void RunHook(std::vector<uint32_t>& list);
    // A component set aside from hook lists went live: back into them, in place.
    void WakeHooks(Component* c);
    static void MergeWoken(std::vector<uint32_t>& list, std::vector<uint32_t>& woken);
    static constexpr int kFixedHook = 0, kUpdateHook = 1, kLateHook = 2, kHooks = 3;
    // Most frames destroy nothing: the frame asks inline before calling Teardown.
    bool TeardownDue() const {
        return !_pendingObjects.empty() || !_pendingComponents.empty() || !_deadScenes.empty() || _objectsDirty;
    }

    TimeState _time;
    Scheduler _scheduler;
    Renderer* _renderer = nullptr;
    FixedStepSystem* _physics = nullptr;
    double _fixedAccumulator = 0;
    bool _inFrame = false;

    std::vector<std::unique_ptr<GameObject>> _objects;
    uint64_t _nextSerial = 1, _lateAttaches = 0;
    std::vector<Component*> _components;  // creation order; null where destroyed
    // The frame loops walk short lists of positions in _components, ascending, so they keep the
    // creation order without visiting every component each frame: the components not started
    // yet, and per hook the started ones whose hook may be overridden. A component leaves a hook
    // list once its hook is found not overridden (most components have one hook at most), and
    // every list once it is torn down.
    std::vector<uint32_t> _unstarted;
    std::vector<uint32_t> _updaters, _lateUpdaters, _fixedUpdaters;
    std::vector<uint32_t> _justStarted;  // this frame's starts, merged into the hook lists
    // A component found not live by a hook walk leaves that list (Component::_asleepIn says
    // which); when it goes live again it waits here, per hook, for the next walk to take it
    // back in place, or goes straight into the list a walk under way has still ahead of it.
    std::vector<uint32_t> _woken[kHooks];
    // The hook walk under way, if any; a walk started from inside a hook keeps the outer one's.
    struct Walk {
        std::vector<uint32_t>* list = nullptr;
        int hook = 0;
        uint32_t at = 0;  // the position whose hook is running
        size_t next = 0;  // the index in the list of the next one
    } _walk;
    uint64_t _wentLiveLooked = UINT64_MAX;  // Component::s_wentLive when _unstarted was last walked
    std::vector<uint32_t> _remap;        // compaction's old position to new, kept for its buffer
    int _hookLoops = 0;                  // while a loop walks the lists, they are not compacted
    bool _componentsDirty = false;
    bool _objectsDirty = false;  // a slot of _objects was emptied since the last compaction
    // The first slot emptied since the last compaction: what comes before stays where it is, so
    // the compaction starts there (what is destroyed in play is mostly what play made last).
    size_t _firstObjectHole = SIZE_MAX, _firstComponentHole = SIZE_MAX;
    // Pending teardown. The owner's slot index is kept beside the pointer so that an entry
    // whose object went with an ancestor is recognised without touching freed memory.
    struct PendingObject {
        GameObject* obj;
        size_t slot;
    };
    struct PendingComponent {
        Component* c;
        GameObject* owner;
        size_t ownerSlot;
    };
    bool SlotHolds(size_t slot, const GameObject* o) const {
        return slot < _objects.size() && _objects[slot].get() == o;
    }
    std::vector<PendingObject> _pendingObjects;
    std::vector<PendingComponent> _pendingComponents;
    std::vector<PendingObject> _spareObjects;  // storage handed back and forth with the above
    std::vector<PendingComponent> _spareComponents;
    struct Delayed {
        uint32_t index, gen;  // object or component handle
        bool isComponent;
        double at;
    };
    std::vector<Delayed> _delayed;

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<std::unique_ptr<Scene>> _deadScenes;
    struct Builder {
        std::string name;
        SceneBuilder build;
    };
    std::vector<Builder> _builders;
    Scene* _activeScene = nullptr;
    Scene* _buildTarget = nullptr;
    Scene* _persistent = nullptr;
    int _nextSceneHandle = 1;
    Engine* _previous = nullptr;
};

// The engine's object operations, as game code calls them.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c, float delay = 0);
void DontDestroyOnLoad(GameObject* obj);

template <typename T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace platform

#include "platform/GameObject.h"

namespace platform {
template <typename T>
T* FindObjectOfType(bool includeInactive) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    T* found = nullptr;
    e->ForEachObject([&](GameObject* o) {
        if (found || (!includeInactive && !o->activeInHierarchy())) return;
        found = o->GetComponent<T>();
    });
    return found;
}
}  // namespace platform
