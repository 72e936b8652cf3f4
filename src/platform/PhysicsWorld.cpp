#include "platform/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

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
    WorldShape s;
    uint64_t stamp;  // Collider::ShapeStamp of s; 0 once the step has moved it
};

// Results of the exact shape test by the stamps of the two shapes, in the order they were
// tested: most contacts hold from step to step between volumes that stand still, and the test
// of two turned boxes is the dearest part of the sweep. Equal stamps mean equal shapes, so a
// kept answer is always the answer; a slot taken by another pair only costs a new test.
struct OverlapMemo {
    uint64_t a = 0, b = 0;
    bool result = false;
};
constexpr size_t kMemoSlots = 512;
OverlapMemo (&Memo())[kMemoSlots] {
    static OverlapMemo memo[kMemoSlots];
    return memo;
}
bool OverlapKept(const Entry& a, const Entry& b) {
    if (a.stamp == 0 || b.stamp == 0) return Overlap(a.s, b.s);
    uint64_t h = (a.stamp * 0x9E3779B97F4A7C15ull) ^ (b.stamp + (b.stamp << 17));
    OverlapMemo& m = Memo()[(h ^ (h >> 29)) % kMemoSlots];
    if (m.a != a.stamp || m.b != b.stamp) m = {a.stamp, b.stamp, Overlap(a.s, b.s)};
    return m.result;
}

// Rebuilt every step; kept to avoid allocating.
std::vector<Entry>& Scratch() {
    static std::vector<Entry> v;
    return v;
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
    bool trigger;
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
// The volumes with a body, the triggers, and the triggers with a body, in sweep order.
enum { kBodies, kTriggers, kTriggerBodies };
std::vector<SweepBox> (&KindLists())[3] {
    static std::vector<SweepBox> lists[3];
    return lists;
}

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

void PhysicsWorld::Register(Collider* c) { Colliders().push_back(c); }

void PhysicsWorld::Unregister(Collider* c) {
    auto& l = Colliders();
    l.erase(std::remove(l.begin(), l.end(), c), l.end());
}

size_t PhysicsWorld::ColliderCount() { return Colliders().size(); }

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
            for (Collider* c : Colliders()) {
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
    // One snapshot of the active volumes and their bounds serves both passes.
    auto& all = Scratch();
    all.clear();
    for (Collider* c : Colliders())
        if (c->isActiveAndEnabled()) all.push_back({c, c->attachedRigidbody(), c->Shape(), c->ShapeStamp()});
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
        const Bounds before = e.s.bounds;
        if (rb->useGravity) rb->velocity.y += gravity * dt;
        Vector3 step = rb->velocity * dt;
        // What holds the body up: the floor, or the highest solid top below its bottom. The
        // bounds only narrow the search; a turned volume holds the body only where it really
        // lies under it, which the body lowered onto that top shows.
        float support = floorY;
        const Collider* supportCollider = nullptr;
        for (const Entry& o : all) {
            if (o.c == c || o.c->isTrigger) continue;
            if (o.rb == rb || o.c->transform()->IsChildOf(t)) continue;
            const Bounds& ob = o.s.bounds;
            bool underneath = ob.min.x < before.max.x && ob.max.x > before.min.x && ob.min.z < before.max.z &&
                              ob.max.z > before.min.z;
            if (!underneath || ob.max.y > before.min.y + 1e-3f || ob.max.y <= support) continue;
            WorldShape lowered = e.s;
            lowered.Move({0, ob.max.y - before.min.y - 1e-3f, 0});
            if (!Overlap(lowered, o.s)) continue;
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
        e.s.Move(step);
        e.stamp = 0;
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
        for (SortKey& k : keys) k.x = all[k.index].s.bounds.min.x;
        for (size_t i = 1; i < keys.size(); ++i) {
            const SortKey k = keys[i];
            size_t j = i;
            for (; j > 0 && less(k, keys[j - 1]); --j) keys[j] = keys[j - 1];
            keys[j] = k;
        }
    } else {
        keys.clear();
        for (uint32_t i = 0; i < all.size(); ++i) keys.push_back({all[i].s.bounds.min.x, i});
        std::sort(keys.begin(), keys.end(), less);
        last.clear();
        for (const Entry& e : all) last.push_back(e.c);  // compared, never followed
    }

    _current.clear();
    _curKeys.clear();
    // The entries stay where they are; the sweep goes through copies of their bounds and flags
    // laid out in the sorted order.
    // Only pairs with a body on at least one side and a trigger on at least one side report
    // contacts, and most volumes are neither or only one (floors, stands, walls, resting
    // items): each volume is tested only against the later ones that could make a pair with
    // it, through a list per kind in sweep order. The pairs still come in the order of a sweep
    // over every volume.
    auto& swept = Swept();
    auto& lists = KindLists();
    swept.clear();
    for (auto& l : lists) l.clear();
    for (uint32_t i = 0; i < keys.size(); ++i) {
        const Entry& e = all[keys[i].index];
        const Bounds& b = e.s.bounds;
        const SweepBox box{b.min.x, b.max.x, b.min.y,       b.max.y,        b.min.z,
                           b.max.z, i,       keys[i].index, e.c->isTrigger, e.rb};
        swept.push_back(box);
        if (box.rb) lists[kBodies].push_back(box);
        if (box.trigger) lists[kTriggers].push_back(box);
        if (box.rb && box.trigger) lists[kTriggerBodies].push_back(box);
    }
    // Reached only by candidates whose bounds meet (about one in five), so kept out of the loops.
    auto pairUp = [&](const SweepBox& a, const SweepBox& b) {
        if (!a.trigger && !b.trigger) return;
        if (a.rb && a.rb == b.rb) return;
        const Entry& ea = all[a.entry];
        const Entry& eb = all[b.entry];
        if (!OverlapKept(ea, eb)) return;
        uint64_t key = PairKey(ea.c, eb.c);
        _current.push_back({ea.c, eb.c, key});
        _curKeys.push_back(key);
    };
    // Per list, the first entry after i. A list holds each place at most once and in order, so
    // moving on to the next place passes at most one entry.
    size_t next[3] = {0, 0, 0};
    const size_t count = swept.size();
    for (size_t i = 0; i < count; ++i) {
        const SweepBox& a = swept[i];
        const float right = a.maxX;
        for (int l = 0; l < 3; ++l) next[l] += next[l] < lists[l].size() && lists[l][next[l]].pos == i;
        if (a.rb && a.trigger) {
            for (size_t j = i + 1; j < count && swept[j].minX <= right; ++j)
                if (a.Intersects(swept[j])) pairUp(a, swept[j]);
            continue;
        }
        const int l = a.rb ? kTriggers : a.trigger ? kBodies : kTriggerBodies;
        const SweepBox* list = lists[l].data();
        const size_t size = lists[l].size();
        for (size_t k = next[l]; k < size && list[k].minX <= right; ++k)
            if (a.Intersects(list[k])) pairUp(a, list[k]);
    }
    std::sort(_curKeys.begin(), _curKeys.end());

    // Most steps find the very contacts of the last one: nothing to tell.
    if (_curKeys == _prevKeys) {
        _pairs.swap(_current);
        return;
    }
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
