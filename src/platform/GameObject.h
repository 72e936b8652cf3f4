#pragma once
// A named object in a scene: an active flag, one Transform and its components.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace platform {

class Scene;

class GameObject final : public Object {
  public:
    // Pooled, so an object made during play reuses the lists of one destroyed before it.
    using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
    // Creates the object in the parent's scene, or in the active scene for a root.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;

    Transform* transform() { return &_transform; }
    const Transform* transform() const { return &_transform; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // True from the moment Destroy was called on it or an ancestor.
    bool IsDestroyed() const { return _destroyed; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* c = owned.get();
        Attach(std::move(owned));
        return c;
    }

    // Lookups by type go through a small table per object, filled on the first lookup of each
    // type and emptied whenever the component list changes: the run-time type search runs once
    // per object and type, not in every frame that asks.
    template <typename T>
    T* GetComponent() const {
        if (_components.size() > kMaxTableComponents) return static_cast<T*>(SearchFirst<T>(_components));
        const TypeEntry& e = Lookup<T>();
        return static_cast<T*>(e.first);
    }
    // Every live component of type T on this object, in order.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        if (_components.size() > kMaxTableComponents) {
            for (const auto& c : _components)
                if (!c->_destroyed)
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return;
        }
        for (uint64_t m = Lookup<T>().mask; m; m &= m - 1) {
            Component* c = _components[static_cast<size_t>(std::countr_zero(m))].get();
            if constexpr (std::is_base_of_v<Component, T>)
                out.push_back(static_cast<T*>(c));
            else
                out.push_back(dynamic_cast<T*>(c));
        }
    }
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents<T>(out);
        for (Transform* child : _transform.children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const ComponentList& components() const { return _components; }
    // Changes whenever this object's chain of parents, or the components of an object on it,
    // change: a new number each time, never given before. What a volume finds up its own chain
    // (its body) holds while it stays, whatever happens elsewhere in the scene.
    uint64_t LineageVersion() const { return _lineage; }

    // Trees whose shape a layer above keeps between frames (the UI's hit test keeps its
    // canvases'): after WatchShape, a change of shape of this object or of anything below it,
    // now or later (its children and their order, a parent, components, enabled flags, activity,
    // a destroyed mark), draws a new ShapeVersion(). Placements are not shape: they are read.
    void WatchShape();
    static uint64_t ShapeVersion() { return s_shapeVersion; }

  private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class Component;

    // One type's answer: the first match (already cast to the type) and which components match.
    struct TypeEntry {
        const void* key;
        void* first;
        uint64_t mask;
    };
    static constexpr size_t kMaxTableComponents = 64;
    template <typename T>
    static inline char s_typeKey = 0;  // its address names the type; writable, so never merged

    template <typename T>
    static void* SearchFirst(const ComponentList& list) {
        for (const auto& c : list)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    const TypeEntry& Lookup() const {
        const void* key = &s_typeKey<T>;
        for (const TypeEntry& e : _types)
            if (e.key == key) return e;
        TypeEntry e{key, nullptr, 0};
        for (size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->_destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c)) {
                if (!e.first) e.first = t;
                e.mask |= uint64_t{1} << i;
            }
        }
        _types.push_back(e);
        return _types.back();
    }
    // Something the shape watchers keep may have changed on this object.
    void NoteShape() const {
        if (_shapeWatched) ++s_shapeVersion;
    }
    void RefreshShapeWatched(bool parentWatched);
    // The component list or a component's destroyed mark changed.
    void ForgetTypes() {
        _types.clear();
        TouchLineage();
    }
    // This object and everything below it: their chains run through here.
    void TouchLineage();
    // Every component's cached activity, after the object's own flags changed.
    void RefreshComponentsLive();

    explicit GameObject(std::string n);
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    void RefreshActive(bool parentActive);
    void SetSceneRecursive(Scene* s);

    Transform _transform{this};
    ComponentList _components;
    mutable std::vector<TypeEntry, PoolAllocator<TypeEntry>> _types;
    static inline uint64_t s_lastLineage = 0;
    uint64_t _lineage = ++s_lastLineage;
    Scene* _scene = nullptr;
    size_t _ownerIndex = 0;  // position in the engine's object list
    uint64_t _serial = 0;    // creation number, ascending along the engine's object list
    int64_t _bornFrame = 0;  // the frame it was made in
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _shapeRoot = false;     // WatchShape was called on this object
    bool _shapeWatched = false;  // on this object or an ancestor
    static inline uint64_t s_shapeVersion = 0;
};

}  // namespace platform
