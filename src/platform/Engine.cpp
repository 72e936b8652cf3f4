#include "platform/Engine.h"

#include <algorithm>

#include "platform/FixedStepSystem.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

namespace platform {
namespace {
Engine* g_engine = nullptr;
}

// Engines nest: each remembers the one that was current and puts it back when it ends, so they
// must be destroyed in reverse order of creation.
Engine::Engine() : _previous(g_engine) {
    g_engine = this;
    Time::Install(&_time);
}

Engine::~Engine() {
    // Runs while this engine is still current, so that OnDisable and OnDestroy hooks calling the
    // free Destroy reach it and its Time.
    DestroyAll();
    g_engine = _previous;
    Time::Install(_previous ? &_previous->_time : nullptr);
}

Engine* Engine::Current() { return g_engine; }

bool Engine::ObjectDestroyed(const GameObject* o) { return o->_destroyed; }
uint64_t Engine::SerialOf(const GameObject* o) { return o->_serial; }

// ---- frame ----------------------------------------------------------------------------

void Engine::Tick(float realDt) {
    if (realDt < 0) realDt = 0;
    _inFrame = true;

    // 1. Time.
    float capped = std::min(realDt, _time.maximumDeltaTime);
    _time.unscaledDeltaTime = realDt;
    _time.deltaTime = capped * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.unscaledTime += realDt;
    _time.realtimeSinceStartup += realDt;
    ++_time.frameCount;

    // 2. Input.
    Input::BeginFrame();

    // 3. Fixed steps.
    _fixedAccumulator += _time.deltaTime;
    RunFixedSteps();

    // 4. Start, then Update, in creation order. Components added meanwhile wait a frame.
    StartNewComponents();
    RunHook<&Component::Update, &Component::_noUpdate, kUpdateHook>(_updaters);

    // 5. Timed sequences.
    _scheduler.ResumeWaiting();

    // 6. LateUpdate.
    RunHook<&Component::LateUpdate, &Component::_noLateUpdate, kLateHook>(_lateUpdaters);

    // 7. Teardown of what was destroyed this frame (and delayed destroys that fell due).
    RunDelayedDestroys();
    if (TeardownDue()) Teardown();

    // 8. Render.
    if (_renderer) _renderer->Render();

    // 9. End of frame.
    _scheduler.ResumeEndOfFrame();
    if (TeardownDue()) Teardown();
    CompactComponents();
    _inFrame = false;
}

void Engine::RunFixedSteps() {
    const double step = _time.fixedDeltaTime;
    if (step <= 0) return;
    // A small slack keeps 1/60 s frames from drifting across the 0.02 s grid.
    while (_fixedAccumulator + 1e-9 >= step) {
        _fixedAccumulator -= step;
        _time.inFixedStep = true;
        RunHook<&Component::FixedUpdate, &Component::_noFixedUpdate, kFixedHook>(_fixedUpdaters);
        if (_physics) _physics->Step(static_cast<float>(step));
        _time.inFixedStep = false;
    }
}

// A component starts in the first frame that finds it active and enabled; those added during
// this loop (by a Start) wait for the next frame, as everything added during a loop does.
void Engine::StartNewComponents() {
    // A component starts once it is live; if none went live since the last walk (a component
    // added live goes live then too), the walk would start nothing.
    if (Component::s_wentLive == _wentLiveLooked) return;
    _wentLiveLooked = Component::s_wentLive;
    ++_hookLoops;
    _justStarted.clear();
    const size_t n = _unstarted.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t at = _unstarted[i];
        Component* c = _components[at];
        if (!c) continue;  // torn down before it ever started
        if (!c->isActiveAndEnabled()) {
            _unstarted[kept++] = at;
            continue;
        }
        c->_started = true;
        _justStarted.push_back(at);
        c->Start();
    }
    // Close the gap, keeping what a Start registered behind the rest.
    _unstarted.erase(_unstarted.begin() + static_cast<std::ptrdiff_t>(kept),
                     _unstarted.begin() + static_cast<std::ptrdiff_t>(n));
    --_hookLoops;
    if (_justStarted.empty()) return;
    // Into every hook list, still ascending: usually the new ones come last, but a component
    // made earlier and started only now (its object was inactive) goes into the middle.
    for (std::vector<uint32_t>* list : {&_fixedUpdaters, &_updaters, &_lateUpdaters}) {
        size_t a = list->size(), b = _justStarted.size();
        list->resize(a + b);
        for (size_t out = a + b; b > 0;) {
            if (a > 0 && (*list)[a - 1] > _justStarted[b - 1])
                (*list)[--out] = (*list)[--a];
            else
                (*list)[--out] = _justStarted[--b];
        }
    }
}

template <void (Component::*Hook)(), bool Component::*Absent, int H>
void Engine::RunHook(std::vector<uint32_t>& list) {
    ++_hookLoops;
    if (!_woken[H].empty()) MergeWoken(list, _woken[H]);
    // The list grows while it is walked only by components that go live again ahead of the walk
    // (WakeHooks puts them in place).
    const Walk outer = _walk;
    _walk.list = &list;
    _walk.hook = H;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const uint32_t at = list[i];
        Component* c = _components[at];
        if (!c) continue;
        if (!c->isActiveAndEnabled()) {
            // Set aside until it goes live again: an inactive part of the scene costs no walk.
            c->_asleepIn |= static_cast<uint8_t>(1u << H);
            continue;
        }
        _walk.at = at;
        _walk.next = i + 1;
        (c->*Hook)();
        // Slots are not reused before the next compaction: an empty one means torn down.
        c = _components[at];
        if (!c || c->*Absent) continue;
        list[kept++] = at;
    }
    list.resize(kept);
    _walk = outer;
    --_hookLoops;
}

void Engine::WakeHooks(Component* c) {
    const auto at = static_cast<uint32_t>(c->_engineIndex);
    for (int h = 0; h < kHooks; ++h) {
        if (!(c->_asleepIn & (1u << h))) continue;
        if (_walk.list && _walk.hook == h && at > _walk.at) {
            // Ahead of the walk under way: it is met there, as if it had never been set aside.
            std::vector<uint32_t>& list = *_walk.list;
            const auto from = list.begin() + static_cast<std::ptrdiff_t>(_walk.next);
            list.insert(std::upper_bound(from, list.end(), at), at);
        } else {
            _woken[h].push_back(at);
        }
    }
    c->_asleepIn = 0;
}

// Puts the components woken since the last walk back into their places in the list.
void Engine::MergeWoken(std::vector<uint32_t>& list, std::vector<uint32_t>& woken) {
    std::sort(woken.begin(), woken.end());
    size_t a = list.size(), b = woken.size();
    list.resize(a + b);
    for (size_t out = a + b; b > 0;) {
        if (a > 0 && list[a - 1] > woken[b - 1])
            list[--out] = list[--a];
        else
            list[--out] = woken[--b];
    }
    woken.clear();
}

// ---- objects --------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* obj = owned.get();
    obj->_ownerIndex = _objects.size();
    obj->_serial = _nextSerial++;
    obj->_bornFrame = _time.frameCount;
    _objects.push_back(std::move(owned));
    if (!parent) {
        Scene* target = _buildTarget ? _buildTarget : _activeScene;
        if (!target) {
            _scenes.push_back(std::make_unique<Scene>("Untitled", _nextSceneHandle++));
            target = _activeScene = _scenes.back().get();
        }
        obj->_scene = target;
    } else {
        obj->_transform.SetParent(parent, false);
    }
    return obj;
}

void Engine::RegisterComponent(Component* c) {
    c->_engineIndex = _components.size();
    _unstarted.push_back(static_cast<uint32_t>(_components.size()));
    _components.push_back(c);
}

void Engine::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->_destroyed) return;
    if (delay > 0) {
        // A handle is kept instead of the pointer, because the object may be gone before the delay
        // is over. The delay counts in scaled time, so it stands still while timeScale is 0.
        _delayed.push_back({obj->HandleIndex(), obj->HandleGeneration(), false, _time.time + delay});
        return;
    }
    MarkDestroyed(obj);
    _pendingObjects.push_back({obj, obj->_ownerIndex});
}

void Engine::Destroy(Component* c, float delay) {
    if (!c || c->_destroyed) return;
    if (delay > 0) {
        _delayed.push_back({c->HandleIndex(), c->HandleGeneration(), true, _time.time + delay});
        return;
    }
    MarkDestroyed(c);
    // The owner and its slot are noted now, so that Teardown can tell whether the owner is still
    // there without reading c, which may have been freed with it.
    _pendingComponents.push_back(
        {c, c->_gameObject, c->_gameObject ? c->_gameObject->_ownerIndex : SIZE_MAX});
}

void Engine::MarkDestroyed(Component* c) {
    c->_destroyed = true;
    c->_live = false;
    if (c->_gameObject) c->_gameObject->ForgetTypes();
    c->ReleaseHandle();
    c->StopAllCoroutines();
}

void Engine::MarkDestroyed(GameObject* obj) {
    obj->_destroyed = true;
    obj->NoteShape();
    obj->RefreshComponentsLive();
    obj->ReleaseHandle();
    obj->_transform.ReleaseHandle();
    for (auto& c : obj->_components) {
        if (c->_destroyed) continue;
        // Marked, but OnDisable and OnDestroy are delivered at teardown.
        c->ReleaseHandle();
        c->StopAllCoroutines();
    }
    for (Transform* child : obj->_transform.children())
        if (!child->gameObject()->_destroyed) MarkDestroyed(child->gameObject());
}

void Engine::RunDelayedDestroys() {
    if (_delayed.empty()) return;
    for (size_t i = 0; i < _delayed.size();) {
        Delayed d = _delayed[i];
        if (_time.time + 1e-6 < d.at) {
            ++i;
            continue;
        }
        // Removed before Destroy is called; i stays put because the next entry moves into this
        // place.
        _delayed.erase(_delayed.begin() + static_cast<std::ptrdiff_t>(i));
        Object* o = HandleTable::Resolve(d.index, d.gen);
        if (!o) continue;
        if (d.isComponent)
            Destroy(static_cast<Component*>(o));
        else
            Destroy(static_cast<GameObject*>(o));
    }
}

// The last hooks of a component, and its place in the update list; the owner frees it.
void Engine::TeardownComponent(Component* c) {
    if (c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
    }
    if (c->_awoken) c->OnDestroy();
    c->StopAllCoroutines();
    if (c->_engineIndex < _components.size() && _components[c->_engineIndex] == c) {
        _components[c->_engineIndex] = nullptr;
        _componentsDirty = true;
        _firstComponentHole = std::min(_firstComponentHole, c->_engineIndex);
    }
}

void Engine::TeardownObject(GameObject* obj) {
    // Children first.
    while (obj->_transform.childCount() > 0) {
        Transform* child = obj->_transform.GetChild(obj->_transform.childCount() - 1);
        GameObject* co = child->gameObject();
        if (!co->_destroyed) MarkDestroyed(co);
        TeardownObject(co);
    }
    for (size_t i = 0; i < obj->_components.size(); ++i) {
        Component* c = obj->_components[i].get();
        c->_destroyed = true;
        c->_live = false;
        obj->ForgetTypes();
        TeardownComponent(c);
    }
    if (Transform* p = obj->_transform.parent()) p->DetachChild(&obj->_transform);
    obj->_transform._parent = nullptr;
    size_t idx = obj->_ownerIndex;
    if (idx < _objects.size() && _objects[idx].get() == obj) {
        std::unique_ptr<GameObject> dead = std::move(_objects[idx]);
        dead.reset();
        _objectsDirty = true;
        _firstObjectHole = std::min(_firstObjectHole, idx);
    }
}

void Engine::Teardown() {
    while (!_pendingObjects.empty() || !_pendingComponents.empty()) {
        // The batch takes the pending list; the spare's storage takes its place, so the lists
        // keep their storage from frame to frame.
        std::vector<PendingComponent> comps = std::move(_spareComponents);
        comps.clear();
        comps.swap(_pendingComponents);
        for (const PendingComponent& pc : comps) {
            GameObject* owner = pc.owner;
            if (!owner || !SlotHolds(pc.ownerSlot, owner) || owner->_destroyed)
                continue;  // goes with its object
            Component* c = pc.c;
            TeardownComponent(c);
            auto& list = owner->_components;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& u) { return u.get() == c; }),
                       list.end());
            owner->ForgetTypes();
        }
        comps.clear();
        if (comps.capacity() > _spareComponents.capacity()) _spareComponents = std::move(comps);
        std::vector<PendingObject> objs = std::move(_spareObjects);
        objs.clear();
        objs.swap(_pendingObjects);
        for (const PendingObject& po : objs) {
            // Skip objects already gone with an ancestor torn down earlier in this batch.
            if (SlotHolds(po.slot, po.obj)) TeardownObject(po.obj);
        }
        objs.clear();
        if (objs.capacity() > _spareObjects.capacity()) _spareObjects = std::move(objs);
    }
    if (!_deadScenes.empty()) _deadScenes.clear();
    if (!_objectsDirty) return;
    _objectsDirty = false;
    // Compact the object list from its first hole, keeping creation order.
    size_t w = std::min(_firstObjectHole, _objects.size());
    _firstObjectHole = SIZE_MAX;
    for (size_t r = w; r < _objects.size(); ++r) {
        if (!_objects[r]) continue;
        if (r != w) {
            _objects[w] = std::move(_objects[r]);
            _objects[w]->_ownerIndex = w;
        }
        ++w;
    }
    _objects.resize(w);
}

void Engine::CompactComponents() {
    // Not under a loop that walks the lists (a DestroyAll from a hook): the frame's end does it.
    if (!_componentsDirty || _hookLoops > 0) return;
    // Positions before the first hole keep their place and need no remapping.
    const size_t from = std::min(_firstComponentHole, _components.size());
    _firstComponentHole = SIZE_MAX;
    _remap.resize(_components.size());
    size_t w = from;
    for (size_t r = from; r < _components.size(); ++r) {
        Component* c = _components[r];
        if (!c) {
            _remap[r] = UINT32_MAX;
            continue;
        }
        c->_engineIndex = w;
        _remap[r] = static_cast<uint32_t>(w);
        _components[w++] = c;
    }
    _components.resize(w);
    for (std::vector<uint32_t>* list : {&_unstarted, &_fixedUpdaters, &_updaters, &_lateUpdaters, &_woken[0],
                                        &_woken[1], &_woken[2]}) {
        size_t kept = 0;
        for (uint32_t at : *list) {
            if (at < from) {
                (*list)[kept++] = at;
                continue;
            }
            if (_remap[at] != UINT32_MAX) (*list)[kept++] = _remap[at];
        }
        list->resize(kept);
    }
    _componentsDirty = false;
}

size_t Engine::ObjectCount() const {
    size_t n = 0;
    for (const auto& o : _objects)
        if (o && !o->_destroyed) ++n;
    return n;
}

void Engine::CollectRoots(const Scene* scene, std::vector<GameObject*>& out) const {
    for (const auto& o : _objects)
        if (o && !o->_destroyed && o->_scene == scene && !o->_transform.parent()) out.push_back(o.get());
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj || obj->_destroyed) return;
    // The whole tree moves, whichever member was passed, to the scene that UnloadScene refuses to
    // unload.
    GameObject* root = obj->_transform.root()->gameObject();
    root->SetSceneRecursive(PersistentScene());
}

void Engine::DestroyAll() {
    // Roots are enough: MarkDestroyed and TeardownObject both go down to the children.
    for (const auto& o : _objects)
        if (o && !o->_destroyed && !o->_transform.parent()) {
            MarkDestroyed(o.get());
            _pendingObjects.push_back({o.get(), o->_ownerIndex});
        }
    Teardown();
    _scheduler.StopAll();
    CompactComponents();
    _delayed.clear();
    _scenes.clear();
    _deadScenes.clear();
    _activeScene = _persistent = _buildTarget = nullptr;
}

// ---- scenes ---------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    for (auto& b : _builders)
        if (b.name == name) {
            b.build = std::move(builder);
            return;
        }
    _builders.push_back({name, std::move(builder)});
}

bool Engine::HasScene(const std::string& name) const {
    for (const auto& b : _builders)
        if (b.name == name) return true;
    return false;
}

Scene* Engine::PersistentScene() {
    if (!_persistent) {
        _scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", _nextSceneHandle++));
        _persistent = _scenes.back().get();
    }
    return _persistent;
}

Scene* Engine::GetSceneByName(const std::string& name) const {
    for (const auto& s : _scenes)
        if (s->name == name && s->_loaded) return s.get();
    return nullptr;
}

void Engine::SetActiveScene(Scene* scene) {
    if (scene && scene->_loaded) _activeScene = scene;
}

void Engine::UnloadScene(Scene* scene) {
    if (!scene || scene == _persistent) return;
    for (const auto& o : _objects)
        if (o && !o->_destroyed && o->_scene == scene && !o->_transform.parent()) {
            MarkDestroyed(o.get());
            _pendingObjects.push_back({o.get(), o->_ownerIndex});
        }
    scene->_loaded = false;
    for (size_t i = 0; i < _scenes.size(); ++i)
        if (_scenes[i].get() == scene) {
            // Kept until teardown: objects on their way out still point at it.
            _deadScenes.push_back(std::move(_scenes[i]));
            _scenes.erase(_scenes.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    if (_activeScene == scene) {
        // The last scene left in the list that is not the persistent one takes over; without one,
        // no scene is active.
        _activeScene = nullptr;
        for (const auto& s : _scenes)
            if (s.get() != _persistent) _activeScene = s.get();
    }
    sceneUnloaded.Invoke(scene);
}

Scene* Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
    const Builder* builder = nullptr;
    for (const auto& b : _builders)
        if (b.name == name) builder = &b;
    if (!builder) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: no such scene");
        return nullptr;
    }
    SceneBuilder build = builder->build;  // the builder may register scenes itself
    if (mode == LoadSceneMode::Single) {
        // Collected first, because UnloadScene erases from _scenes.
        std::vector<Scene*> old;
        for (const auto& s : _scenes)
            if (s.get() != _persistent) old.push_back(s.get());
        for (Scene* s : old) UnloadScene(s);
    }
    _scenes.push_back(std::make_unique<Scene>(name, _nextSceneHandle++));
    Scene* scene = _scenes.back().get();
    if (mode == LoadSceneMode::Single || !_activeScene) _activeScene = scene;
    // Saved, so that a builder which loads another scene gets its own target back afterwards.
    Scene* prevTarget = _buildTarget;
    _buildTarget = scene;
    if (build) build(*scene);
    _buildTarget = prevTarget;
    sceneLoaded.Invoke(scene, mode);
    return scene;
}

// ---- application hooks ----------------------------------------------------------------

void Engine::SendApplicationPause(bool paused) {
    // Unlike the frame hooks, this also reaches components whose Start has not run yet.
    size_t n = _components.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = _components[i]; c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
    size_t n = _components.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = _components[i]; c && c->isActiveAndEnabled()) c->OnApplicationQuit();
}

// ---- free functions -------------------------------------------------------------------

void Destroy(GameObject* obj, float delay) {
    // Without a current engine the call does nothing.
    if (Engine* e = Engine::Current()) e->Destroy(obj, delay);
}
void Destroy(Component* c, float delay) {
    if (Engine* e = Engine::Current()) e->Destroy(c, delay);
}
void DontDestroyOnLoad(GameObject* obj) {
    if (Engine* e = Engine::Current()) e->DontDestroyOnLoad(obj);
}

}  // namespace platform
