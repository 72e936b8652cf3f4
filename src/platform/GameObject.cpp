/*
 * Keeps what an object derives from its parents and components in step with the tree: activity,
 * scene, lineage number and shape watching. Attaching a component, flipping the object's own flag
 * or changing its parent sets this off, and the refreshes then walk down through the children. A
 * change of activity also drives Awake, OnEnable and OnDisable. Those hooks may call back into
 * this code, so flags are written before a hook runs and read again after it.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Components go before the transform they point at.
    _components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("GameObject::Create without an engine");
        return nullptr;
    }
    return e->CreateObject(std::move(name), parent);
}

void GameObject::Attach(std::unique_ptr<Component> owned) {
    Component* c = owned.get();
    c->_gameObject = this;
    c->_transform = &_transform;
    // Needs the owner pointer set above.
    c->RefreshLive();
    _components.push_back(std::move(owned));
    // Comes before Awake, so a lookup made there already finds the new component.
    ForgetTypes();
    if (Engine* e = Engine::Current()) {
        // An object made in frame 10 counts a component attached in frame 12, but not one attached
        // in frame 10.
        if (_bornFrame != e->_time.frameCount) ++e->_lateAttaches;
        e->RegisterComponent(c);
    }
    if (_destroyed) return;
    // On an inactive object both hooks wait for RefreshActive.
    if (_activeInHierarchy) {
        c->_awoken = true;
        c->Awake();
        // Awake may have disabled or destroyed the component, deactivated the object or already
        // led to OnEnable, so everything is checked again.
        if (c->_enabled && !c->_enabledCalled && !c->_destroyed && _activeInHierarchy) {
            c->_enabledCalled = true;
            c->OnEnable();
        }
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Transform* p = _transform.parent();
    RefreshActive(p ? p->gameObject()->_activeInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = _activeSelf && parentActive && !_destroyed;
    // Children depend on this object only through this flag, so when it stays the same the whole
    // subtree can be skipped.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    NoteShape();
    RefreshComponentsLive();
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyed) continue;
        if (now) {
            if (!c->_awoken) {
                c->_awoken = true;
                c->Awake();
            }
            if (c->_enabled && !c->_enabledCalled && _activeInHierarchy) {
                c->_enabledCalled = true;
                c->OnEnable();
            }
        } else {
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                c->OnDisable();
            }
            c->StopAllCoroutines();
        }
    }
    // Passes the member, not now, because a hook above may have changed the activity again.
    for (size_t i = 0; i < _transform.childCount(); ++i)
        _transform.GetChild(i)->gameObject()->RefreshActive(_activeInHierarchy);
}

void GameObject::RefreshComponentsLive() {
    for (const auto& c : _components) c->RefreshLive();
}

void GameObject::TouchLineage() {
    _lineage = ++s_lastLineage;
    NoteShape();
    if (_transform._colliders) _transform.TellContacts();  // a volume's body may have changed
    for (Transform* c : _transform.children()) c->gameObject()->TouchLineage();
}

void GameObject::OnParentChanged() {
    Transform* p = _transform.parent();
    NoteShape();  // leaving a watched tree changes its shape too
    RefreshShapeWatched(p && p->gameObject()->_shapeWatched);
    // Notes the shape a second time, now with the new watched state, so joining a watched tree
    // counts as well.
    TouchLineage();
    // An object that becomes a root keeps the scene it had.
    if (p) SetSceneRecursive(p->gameObject()->_scene);
    // Last, so the hooks it runs see the new scene and lineage.
    RefreshActive(p ? p->gameObject()->_activeInHierarchy : true);
}

void GameObject::WatchShape() {
    _shapeRoot = true;
    Transform* p = _transform.parent();
    RefreshShapeWatched(p && p->gameObject()->_shapeWatched);
    ++s_shapeVersion;
}

void GameObject::RefreshShapeWatched(bool parentWatched) {
    const bool now = _shapeRoot || parentWatched;
    if (now == _shapeWatched) return;  // then so is everything below
    _shapeWatched = now;
    for (Transform* c : _transform.children()) c->gameObject()->RefreshShapeWatched(now);
}

void GameObject::SetSceneRecursive(Scene* s) {
    _scene = s;
    for (Transform* c : _transform.children()) c->gameObject()->SetSceneRecursive(s);
}

}  // namespace platform
