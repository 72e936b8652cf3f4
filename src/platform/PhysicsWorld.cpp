#include "platform/PhysicsWorld.h"

#include <algorithm>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"

namespace platform {
namespace {

std::vector<Collider*>& Colliders() {
    static std::vector<Collider*> list;
    return list;
}

struct Entry {
    Collider* c;
    Rigidbody* rb;
    Bounds b;
};

// Rebuilt every step; kept to avoid allocating.
std::vector<Entry>& Scratch() {
    static std::vector<Entry> v;
    return v;
}

uint64_t PairKey(const Collider* a, const Collider* b) {
    uint64_t x = a->HandleIndex(), y = b->HandleIndex();
    return x < y ? (x << 32 | y) : (y << 32 | x);
}

bool Contains(const std::vector<uint64_t>& sorted, uint64_t key) {
    return std::binary_search(sorted.begin(), sorted.end(), key);
}

}  // namespace

void PhysicsWorld::Register(Collider* c) { Colliders().push_back(c); }

void PhysicsWorld::Unregister(Collider* c) {
    auto& l = Colliders();
    l.erase(std::remove(l.begin(), l.end(), c), l.end());
}

size_t PhysicsWorld::ColliderCount() { return Colliders().size(); }

void PhysicsWorld::Step(float dt) {
    // One snapshot of the active volumes and their bounds serves both passes.
    auto& all = Scratch();
    all.clear();
    for (Collider* c : Colliders())
        if (c->isActiveAndEnabled()) all.push_back({c, c->attachedRigidbody(), c->WorldBounds()});
    MoveBodies(dt);
    FindContacts();
}

void PhysicsWorld::MoveBodies(float dt) {
    auto& all = Scratch();
    for (Entry& e : all) {
        Collider* c = e.c;
        Rigidbody* rb = e.rb;
        if (c->isTrigger || !rb || rb->gameObject() != c->gameObject()) continue;
        if (!rb->isSimulated() || !rb->isActiveAndEnabled()) continue;
        Transform* t = c->transform();
        if (rb->_sleeping) {
            // Still asleep while nothing touched it and its support stands where it stood.
            bool supportHolds = true;
            if (rb->_supportGen != 0) {
                Object* o = HandleTable::Resolve(rb->_supportIndex, rb->_supportGen);
                auto* sc = static_cast<Collider*>(o);
                supportHolds = sc && sc->isActiveAndEnabled() && sc->WorldBounds().max.y == rb->_supportTop;
            }
            if (supportHolds && rb->velocity.sqrMagnitude() == 0 && t->position() == rb->_restPos) continue;
            rb->_sleeping = false;
        }
        const Bounds& before = e.b;
        if (rb->useGravity) rb->velocity.y += gravity * dt;
        Vector3 step = rb->velocity * dt;
        // What holds the body up: the floor, or the highest solid top below its bottom.
        float support = floorY;
        const Collider* supportCollider = nullptr;
        for (const Entry& o : all) {
            if (o.c == c || o.c->isTrigger) continue;
            if (o.rb == rb || o.c->transform()->IsChildOf(t)) continue;
            const Bounds& ob = o.b;
            bool underneath = ob.min.x < before.max.x && ob.max.x > before.min.x && ob.min.z < before.max.z &&
                              ob.max.z > before.min.z;
            if (underneath && ob.max.y <= before.min.y + 1e-3f && ob.max.y > support) {
                support = ob.max.y;
                supportCollider = o.c;
            }
        }
        float bottom = before.min.y + step.y;
        bool landed = false;
        if (bottom < support) {
            step.y += support - bottom;
            rb->velocity = {};
            landed = true;
        }
        t->SetPosition(t->position() + step);
        e.b.min += step;
        e.b.max += step;
        if (landed) {
            rb->_sleeping = true;
            rb->_restPos = t->position();
            rb->_supportTop = support;
            rb->_supportIndex = supportCollider ? supportCollider->HandleIndex() : 0;
            rb->_supportGen = supportCollider ? supportCollider->HandleGeneration() : 0;
        }
    }
}

void PhysicsWorld::FindContacts() {
    auto& all = Scratch();
    // Sweep along x: after sorting by the left edge, a volume can only meet those that start
    // before it ends. Ties keep registration order, so the contact order is repeatable.
    std::stable_sort(all.begin(), all.end(),
                     [](const Entry& a, const Entry& b) { return a.b.min.x < b.b.min.x; });

    _current.clear();
    _curKeys.clear();
    // Only pairs with a trigger and a body on at least one side report contacts.
    for (size_t i = 0; i < all.size(); ++i) {
        const Entry& a = all[i];
        for (size_t j = i + 1; j < all.size() && all[j].b.min.x <= a.b.max.x; ++j) {
            const Entry& b = all[j];
            if (!a.rb && !b.rb) continue;
            if (!a.c->isTrigger && !b.c->isTrigger) continue;
            if (a.rb && a.rb == b.rb) continue;
            if (!Collider::Overlap(*a.c, a.b, *b.c, b.b)) continue;
            uint64_t key = PairKey(a.c, b.c);
            _current.push_back({a.c, b.c, key});
            _curKeys.push_back(key);
        }
    }
    std::sort(_curKeys.begin(), _curKeys.end());

    // Exits first, in the order the contacts began; then the new contacts in discovery order.
    for (const Pair& p : _pairs) {
        if (Contains(_curKeys, p.key)) continue;
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        Dispatch(a, b, false);
        if (p.a && p.b) Dispatch(b, a, false);
    }
    for (const Pair& p : _current) {
        if (Contains(_prevKeys, p.key)) continue;
        if (Collider* a = p.a.get(); a && p.b) Dispatch(a, p.b.get(), true);
        if (Collider* b = p.b.get(); b && p.a) Dispatch(b, p.a.get(), true);
    }
    _pairs.swap(_current);
    _prevKeys.swap(_curKeys);
}

void PhysicsWorld::Dispatch(Collider* self, Collider* other, bool enter) {
    GameObject* owners[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != owners[0])
        owners[1] = rb->gameObject();
    Ref<Collider> otherRef(other);
    for (GameObject* o : owners) {
        if (!o) continue;
        Ref<GameObject> alive(o);
        const size_t n = o->components().size();
        for (size_t i = 0; i < n && alive && i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (!c->isActiveAndEnabled() || !otherRef) continue;
            if (enter)
                c->OnTriggerEnter(other);
            else
                c->OnTriggerExit(other);
        }
    }
}

}  // namespace platform
