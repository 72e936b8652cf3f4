#include "platform/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"

namespace platform {
namespace {

// Every registered volume in registration order, with what the last step that took it found:
// while nothing tells of a change (a move, going live or dead, a new body), that is still so, and
// the step carries it over without reading the volume, its object or its transform.
struct Slot {
    Collider* c;
    Rigidbody* rb = nullptr;
    Bounds bounds{};
    uint64_t seen = 0;   // the step that took it (steps are numbered across every world)
    uint32_t index = 0;  // its place in that step's snapshot
    bool live = false;
    bool trigger = false;
    bool changed = true;  // to be taken anew by the next step
};
std::vector<Slot>& Slots() {
    static std::vector<Slot> list;
    return list;
}

struct Entry {
    Collider* c;
    Rigidbody* rb;
    WorldShape* s;  // the volume's step copy (Collider::_stepShape)
    Bounds bounds;  // its bounds and trigger flag, read by both passes without going to the volume
    bool trigger;
    // Shape, body and trigger flag as in the last step, and not moved by this one: its contacts
    // with other such volumes are the last step's.
    bool still;
};

// Rebuilt every step; kept to avoid allocating.
std::vector<Entry>& Scratch() {
    static std::vector<Entry> v;
    return v;
}
// Where each volume of the last step's snapshot stands in this one, for those that stood still.
constexpr uint32_t kNone = UINT32_MAX;
std::vector<uint32_t>& LastToNow() {
    static std::vector<uint32_t> v;
    return v;
}
// Each snapshot entry's place in the sweep order.
std::vector<uint32_t>& Places() {
    static std::vector<uint32_t> v;
    return v;
}
// Steps are numbered across every world, so a volume taken by one world's step is never taken
// for still by another's.
uint64_t& StepCount() {
    static uint64_t n = 0;
    return n;
}
struct SortKey {
    float x;
    uint32_t index;
};
std::vector<SortKey>& SortKeys() {
    static std::vector<SortKey> v;
    return v;
}
// Last step's snapshot, in snapshot order: its keys (kept in SortKeys, in their sorted order)
// serve again while the snapshot holds the same volumes.
std::vector<const Collider*>& LastColliders() {
    static std::vector<const Collider*> v;
    return v;
}
// A volume of the sweep, in sweep order: its bounds (the left edge first, for the stop test)
// and the flags the pair test reads, side by side, so that the candidates of a sweep are read
// from one array instead of through the snapshot and the volumes.
struct SweepBox {
    float minX, maxX, minY, maxY, minZ, maxZ;
    uint32_t pos;    // place in sweep order
    uint32_t entry;  // place in the snapshot
    uint32_t from;   // the first place in Moving() after this one
    bool trigger;
    bool still;
    Rigidbody* rb;
    // All six compares and one branch: which of them fails first is hard to predict.
    bool Intersects(const SweepBox& o) const {
        return (minX <= o.maxX) & (maxX >= o.minX) & (minY <= o.maxY) & (maxY >= o.minY) & (minZ <= o.maxZ) &
               (maxZ >= o.minZ);
    }
};
std::vector<SweepBox>& Swept() {
    static std::vector<SweepBox> v;
    return v;
}
// The volumes that did not stand still, in sweep order.
std::vector<SweepBox>& Moving() {
    static std::vector<SweepBox> v;
    return v;
}

uint64_t Order(uint32_t first, uint32_t second) { return uint64_t{first} << 32 | second; }

uint64_t PairKey(const Collider* a, const Collider* b) {
    uint64_t x = a->HandleIndex(), y = b->HandleIndex();
    return x < y ? (x << 32 | y) : (y << 32 | x);
}

// A binary search without branches on the keys: which half holds a key of two steps is all but
// random, and a mispredicted branch per halving cost more than the compares.
bool Contains(const std::vector<uint64_t>& sorted, uint64_t key) {
    size_t n = sorted.size();
    if (n == 0) return false;
    const uint64_t* base = sorted.data();
    while (n > 1) {
        const size_t half = n / 2;
        base = base[half] < key ? base + half : base;
        n -= half;
    }
    base += *base < key;
    return base != sorted.data() + sorted.size() && *base == key;
}

}  // namespace

void PhysicsWorld::Register(Collider* c) {
    if (c->_slot != Collider::kNoSlot) return;
    auto& slots = Slots();
    c->_slot = static_cast<uint32_t>(slots.size());
    slots.push_back({c});
    Transform* t = c->transform();
    c->_nextOnObject = t->_colliders;
    t->_colliders = c;
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->_slot == Collider::kNoSlot) return;
    auto& slots = Slots();
    slots.erase(slots.begin() + c->_slot);
    for (size_t i = c->_slot; i < slots.size(); ++i) slots[i].c->_slot = static_cast<uint32_t>(i);
    c->_slot = Collider::kNoSlot;
    Collider** link = &c->transform()->_colliders;
    while (*link != c) link = &(*link)->_nextOnObject;
    *link = c->_nextOnObject;
    c->_nextOnObject = nullptr;
}

size_t PhysicsWorld::ColliderCount() { return Slots().size(); }

void PhysicsWorld::MarkChanged(const Collider* c) { Slots()[c->_slot].changed = true; }

// A volume carried over must be as it was taken: a centre, size or trigger flag changed without
// Collider::Changed() would go unseen in a release build, so a debug build stops on it.
void PhysicsWorld::CheckUntold(const Collider& c) {
    if (c.center == c._shapeCenter && c.SizeIs(c._shapeSize) && c.isTrigger == c._stepTrigger &&
        c._shapeStamp == c._stepStamp)
        return;
    std::fprintf(stderr, "contact volume on '%s' changed without Collider::Changed()\n",
                 c.gameObject()->name.c_str());
    std::abort();
}

namespace {

// Pushes a sphere centred at p sideways out of a fixed volume; false when they do not touch.
bool PushOut(const WorldShape& solid, float r, Vector3& p) {
    const Vector3 d = p - solid.ClosestPoint(p);
    if (d.sqrMagnitude() >= r * r) return false;
    const float reach = std::sqrt(r * r - d.y * d.y);  // sideways distance that just touches
    Vector3 side{d.x, 0, d.z};
    const float h = side.magnitude();
    if (h > 1e-5f) {
        p += side * ((reach - h) / h);
        return true;
    }
    if (solid.kind != WorldShape::Kind::Box) {
        p.x += reach;  // dead centre on a ball: any side will do, the same one every time
        return true;
    }
    // The centre is inside the box's column: out through the nearest upright face.
    const Vector3 rel = p - solid.centre;
    const float half[3] = {solid.half.x, solid.half.y, solid.half.z};
    float best = INFINITY;
    Vector3 out{};
    for (int i = 0; i < 3; ++i) {
        Vector3 a{solid.axis[i].x, 0, solid.axis[i].z};
        const float flat = a.magnitude();
        if (flat < 0.5f) continue;  // (nearly) upright axis
        const float along = Vector3::Dot(rel, solid.axis[i]);
        const float depth = (half[i] - std::fabs(along)) / flat;
        if (depth < best) {
            best = depth;
            out = a / flat * (along < 0 ? -1.0f : 1.0f);
        }
    }
    if (best == INFINITY) return false;
    p += out * (best + reach);
    return true;
}

}  // namespace

Vector3 PhysicsWorld::Slide(const SphereCollider& mover, Vector3 motion) {
    Transform* self = mover.transform();
    motion.y = 0;
    const float r = mover.WorldRadius();
    const Vector3 from = mover.WorldCentre();
    const float len = motion.magnitude();
    if (r <= 0) return self->position() + motion;
    constexpr int kMaxSteps = 256, kPasses = 4;
    const int steps = std::clamp(static_cast<int>(std::ceil(len / (0.5f * r))), 1, kMaxSteps);
    const Vector3 step = motion / static_cast<float>(steps);
    Vector3 p = from;
    for (int s = 0; s < steps; ++s) {
        p += step;
        for (int pass = 0; pass < kPasses; ++pass) {
            bool pushed = false;
            const Bounds reach{p - Vector3{r, r, r}, p + Vector3{r, r, r}};
            for (const Slot& slot : Slots()) {
                // Known dead, a trigger or with a body since the last step: not a fixed volume.
                if (!slot.changed && (!slot.live || slot.trigger || slot.rb)) continue;
                Collider* c = slot.c;
                if (c == &mover || c->isTrigger || !c->isActiveAndEnabled()) continue;
                if (c->attachedRigidbody() || c->transform()->IsChildOf(self)) continue;
                const WorldShape& solid = c->Shape();
                if (!solid.bounds.Intersects(reach)) continue;
                pushed |= PushOut(solid, r, p);
            }
            if (!pushed) break;
        }
    }
    Vector3 moved = p - from;
    moved.y = 0;
    return self->position() + moved;
}

void PhysicsWorld::Step(float dt) {
    // One snapshot of the active volumes serves both passes. Each volume keeps its copy of the
    // shape from step to step; it is copied again only when the volume's shape was computed anew.
    // Only the volumes told of a change are read; the others are as the last step found them.
    const uint64_t step = ++StepCount();
    auto& all = Scratch();
    auto& lastToNow = LastToNow();
    all.clear();
    lastToNow.assign(_lastCount, kNone);
    for (Slot& slot : Slots()) {
        Collider* c = slot.c;
        bool still;
        if (slot.changed) {
            slot.changed = false;
            slot.live = c->isActiveAndEnabled();
            if (!slot.live) continue;
            Rigidbody* rb = c->attachedRigidbody();
            const WorldShape& shape = c->Shape();
            const uint64_t stamp = c->ShapeStamp();
            still = _lastStep != 0 && slot.seen == _lastStep && c->_stepStamp == stamp &&
                    c->_stepBody == rb && c->_stepTrigger == c->isTrigger;
            if (c->_stepStamp != stamp) {
                c->_stepShape = shape;
                c->_stepStamp = stamp;
            }
            c->_stepBody = rb;
            c->_stepTrigger = c->isTrigger;
            slot.rb = rb;
            slot.bounds = c->_stepShape.bounds;
            slot.trigger = c->isTrigger;
        } else {
            if (!slot.live) continue;
#ifndef NDEBUG
            CheckUntold(*c);
#endif
            still = _lastStep != 0 && slot.seen == _lastStep;
        }
        const auto index = static_cast<uint32_t>(all.size());
        if (still) lastToNow[slot.index] = index;
        slot.seen = step;
        slot.index = index;
        all.push_back({c, slot.rb, &c->_stepShape, slot.bounds, slot.trigger, still});
    }
    MoveBodies(dt);
    FindContacts();
    _lastStep = step;
    _lastCount = all.size();
}

void PhysicsWorld::MoveBodies(float dt) {
    auto& all = Scratch();
    for (Entry& e : all) {
        Collider* c = e.c;
        Rigidbody* rb = e.rb;
        if (e.trigger || !rb || rb->gameObject() != c->gameObject()) continue;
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
        const Bounds before = e.bounds;
        if (rb->useGravity) rb->velocity.y += gravity * dt;
        Vector3 step = rb->velocity * dt;
        // What holds the body up: the floor, or the highest solid top below its bottom. The
        // bounds only narrow the search; a turned volume holds the body only where it really
        // lies under it, which the body lowered onto that top shows.
        float support = floorY;
        const Collider* supportCollider = nullptr;
        for (const Entry& o : all) {
            if (o.c == c || o.trigger) continue;
            // The bounds first: they are in the entry, while the walk up the parents reads the
            // objects of every volume.
            const Bounds& ob = o.bounds;
            bool underneath = ob.min.x < before.max.x && ob.max.x > before.min.x && ob.min.z < before.max.z &&
                              ob.max.z > before.min.z;
            if (!underneath || ob.max.y > before.min.y + 1e-3f || ob.max.y <= support) continue;
            if (o.rb == rb || o.c->transform()->IsChildOf(t)) continue;
            WorldShape lowered = *e.s;
            lowered.Move({0, ob.max.y - before.min.y - 1e-3f, 0});
            if (!Overlap(lowered, *o.s)) continue;
            support = ob.max.y;
            supportCollider = o.c;
        }
        float bottom = before.min.y + step.y;
        bool landed = false;
        if (bottom < support) {
            step.y += support - bottom;
            rb->velocity = {};
            landed = true;
        }
        t->SetPosition(t->position() + step);
        e.s->Move(step);
        e.bounds = e.s->bounds;
        c->_stepStamp = 0;
        e.still = false;
        Slots()[c->_slot].changed = true;  // its transform tells too; the step's copy moved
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
    // before it ends. Ties keep registration order, so the contact order is repeatable (keys of
    // left edge and place in the snapshot: what a stable sort gives, without the buffer it
    // would allocate on every step).
    // Between two steps few volumes come or go and few move far: when the snapshot holds the
    // same volumes as last step, last step's order is sorted again by insertion, in about one
    // pass; otherwise a full sort.
    auto& keys = SortKeys();
    auto& last = LastColliders();
    auto less = [](const SortKey& a, const SortKey& b) { return a.x < b.x || (a.x == b.x && a.index < b.index); };
    bool same = last.size() == all.size() && keys.size() == all.size();
    for (size_t i = 0; same && i < all.size(); ++i) same = last[i] == all[i].c;
    if (same) {
        for (SortKey& k : keys) k.x = all[k.index].bounds.min.x;
        for (size_t i = 1; i < keys.size(); ++i) {
            const SortKey k = keys[i];
            size_t j = i;
            for (; j > 0 && less(k, keys[j - 1]); --j) keys[j] = keys[j - 1];
            keys[j] = k;
        }
    } else {
        keys.clear();
        for (uint32_t i = 0; i < all.size(); ++i) keys.push_back({all[i].bounds.min.x, i});
        std::sort(keys.begin(), keys.end(), less);
        last.clear();
        for (const Entry& e : all) last.push_back(e.c);  // compared, never followed
    }

    // The entries stay where they are; the sweep goes through copies of their bounds and flags
    // laid out in the sorted order. A volume that stood still is tested only against the later
    // ones that did not, through a list of those in sweep order.
    auto& swept = Swept();
    auto& moving = Moving();
    auto& places = Places();
    swept.resize(all.size());
    moving.clear();
    places.resize(all.size());
    for (uint32_t i = 0; i < keys.size(); ++i) {
        const Entry& e = all[keys[i].index];
        SweepBox& box = swept[i];  // written field by field: a whole copy stalled on its own stores
        box.minX = e.bounds.min.x;
        box.maxX = e.bounds.max.x;
        box.minY = e.bounds.min.y;
        box.maxY = e.bounds.max.y;
        box.minZ = e.bounds.min.z;
        box.maxZ = e.bounds.max.z;
        box.pos = i;
        box.entry = keys[i].index;
        box.trigger = e.trigger;
        box.still = e.still;
        box.rb = e.rb;
        places[keys[i].index] = i;
        if (!e.still) moving.push_back(box);
        box.from = static_cast<uint32_t>(moving.size());
    }

    _current.clear();
    // Two volumes that both stood still touch as they did in the last step.
    const auto& lastToNow = LastToNow();
    for (const Pair& p : _pairs) {
        const uint32_t ia = lastToNow[p.ia], ib = lastToNow[p.ib];
        if (ia == kNone || ib == kNone || !all[ia].still || !all[ib].still) continue;
        if (places[ia] < places[ib])
            _current.push_back({p.a, p.b, p.key, Order(places[ia], places[ib]), ia, ib});
        else
            _current.push_back({p.b, p.a, p.key, Order(places[ib], places[ia]), ib, ia});
    }
    const size_t kept = _current.size();

    // Only pairs with a body on at least one side and a trigger on at least one side report
    // contacts. Reached only by candidates whose bounds meet, so kept out of the loops.
    auto pairUp = [&](const SweepBox& a, const SweepBox& b) {
        if ((!a.trigger && !b.trigger) || (!a.rb && !b.rb)) return;
        if (a.rb && a.rb == b.rb) return;
        const Entry& ea = all[a.entry];
        const Entry& eb = all[b.entry];
        if (!Overlap(*ea.s, *eb.s)) return;
        _current.push_back({ea.c, eb.c, PairKey(ea.c, eb.c), Order(a.pos, b.pos), a.entry, b.entry});
    };
    const SweepBox* const box = swept.data();
    const SweepBox* const move = moving.data();
    const size_t count = swept.size(), moves = moving.size();
    for (size_t i = 0; i < count; ++i) {
        const SweepBox& a = box[i];
        const float right = a.maxX;
        if (a.still) {
            for (size_t k = a.from; k < moves && move[k].minX <= right; ++k)
                if (a.Intersects(move[k])) pairUp(a, move[k]);
        } else {
            for (size_t j = i + 1; j < count && box[j].minX <= right; ++j)
                if (a.Intersects(box[j])) pairUp(a, box[j]);
        }
    }

    // Most steps find the very contacts of the last one: the kept ones were among them, and so
    // is every one found anew (no key comes twice), so nothing to tell.
    bool unchanged = _current.size() == _pairs.size();
    for (size_t i = kept; unchanged && i < _current.size(); ++i) unchanged = Contains(_prevKeys, _current[i].key);
    if (unchanged) {
        _pairs.swap(_current);
        return;
    }
    _curKeys.clear();
    for (const Pair& p : _current) _curKeys.push_back(p.key);
    std::sort(_curKeys.begin(), _curKeys.end());
    auto byOrder = [](const Pair& x, const Pair& y) { return x.order < y.order; };

    // Exits first, in the order of the last step's sweep; then the new contacts in this one's.
    _events.clear();
    for (const Pair& p : _pairs)
        if (!Contains(_curKeys, p.key)) _events.push_back(p);
    std::sort(_events.begin(), _events.end(), byOrder);
    for (const Pair& p : _events) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        Dispatch(a, b, false);
        if (p.a && p.b) Dispatch(b, a, false);
    }
    _events.clear();
    for (size_t i = kept; i < _current.size(); ++i)
        if (!Contains(_prevKeys, _current[i].key)) _events.push_back(_current[i]);
    std::sort(_events.begin(), _events.end(), byOrder);
    for (const Pair& p : _events) {
        if (Collider* a = p.a.get(); a && p.b) Dispatch(a, p.b.get(), true);
        if (Collider* b = p.b.get(); b && p.a) Dispatch(b, p.a.get(), true);
    }
    _events.clear();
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
