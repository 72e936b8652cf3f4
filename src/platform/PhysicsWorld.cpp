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
    bool live = false;
    bool trigger = false;
};
std::vector<Slot>& Slots() {
    static std::vector<Slot> list;
    return list;
}
// The volumes told of a change since the last step (those with `_pending` set). Constant-
// initialised, so a mark reaches it without a guard, and it outlives every dynamic static.
std::vector<Collider*> s_pending;
std::vector<Collider*>& Pending() { return s_pending; }

// What the steps keep of each registered volume, under a number that stays while the volume is
// registered (slots move up when one before them goes). A volume in the world is in the grid
// under its bounds; one that went dead or was unregistered is out of it. What every search,
// every kept contact and every sleeper reads of it stands in arrays of its own under the same
// number (Broad::hot, moved, told), packed so they stay in the cache when the records do not.
struct Proxy {
    Collider* c = nullptr;  // null once unregistered
    Rigidbody* rb = nullptr;
    uint64_t seq = 0;       // registration order: ties of the sweep order go by it
    uint64_t searched = 0;  // the last step that searched its contacts
    int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // its cells (x1 < x0: none)
    bool inWorld = false;
    bool trigger = false;
    bool placed = false;       // in a grid
    bool placedTrigger = false;  // in the triggers' grid (else the solid volumes')
    bool wide = false;         // too wide for the grid: in its wide list instead
    bool body = false;         // moved by the step: in `bodies`
    bool parked = false;       // a sleeper out of the walk: in `awake` when not
};
// What a search reads of each volume it meets: half a cache line.
struct Hot {
    Bounds bounds{};
    uint64_t query = 0;  // the last search that met it
};
// The volumes filed under a cell: the first ones in the bucket itself, a cache line with its
// count, so a search reads one line for a cell of a few; the rest in a list of its own (which
// keeps its memory once grown). Order within is of no account.
struct Bucket {
    static constexpr uint32_t kInline =
        static_cast<uint32_t>((64 - sizeof(uint32_t) - sizeof(std::vector<uint32_t>)) / sizeof(uint32_t));
    uint32_t n = 0;  // the inline ones; `more` holds any only when they are all taken
    uint32_t ids[kInline];
    std::vector<uint32_t> more;

    void Add(uint32_t id) {
        if (n < kInline)
            ids[n++] = id;
        else
            more.push_back(id);
    }
    // Every entry of `id`.
    void Remove(uint32_t id) {
        for (size_t i = 0; i < more.size();) {
            if (more[i] == id) {
                more[i] = more.back();
                more.pop_back();
            } else {
                ++i;
            }
        }
        for (uint32_t i = 0; i < n;) {
            if (ids[i] != id) {
                ++i;
            } else if (!more.empty()) {
                ids[i] = more.back();
                more.pop_back();
            } else {
                ids[i] = ids[--n];
            }
        }
    }
    template <class F>
    void ForEach(F&& f) const {
        for (uint32_t i = 0; i < n; ++i) f(ids[i]);
        for (uint32_t id : more) f(id);
    }
};
static_assert(sizeof(Bucket) <= 64);
// The grid's cells fold into 64 × 64 buckets, x by x, z by z: cells 128 units apart share one (a
// search tests the bounds anyway), and neighbouring cells stand next to each other in memory.
constexpr uint32_t kBuckets = 4096;
struct Grid {
    std::vector<Bucket> buckets = std::vector<Bucket>(kBuckets);
    std::vector<uint32_t> wide;
};
struct Broad {
    std::vector<Proxy> proxies;
    std::vector<Hot> hot;
    std::vector<uint64_t> moved;  // the last step that took it anew (its contacts are found again)
    std::vector<uint64_t> told;   // the last step that took it (told of a change, or gone)
    // Which records this step took anew (moved[id] == now), a bit each: the kept contacts ask it
    // of both their volumes, and these few words stay in the cache where `moved` does not.
    // Cleared at the step's end, through the list of those set.
    std::vector<uint64_t> movedBits;
    std::vector<uint32_t> movedNow;
    std::vector<uint32_t> free;
    std::vector<uint32_t> gone, goneNow;  // unregistered since the last step, and in this one
    // Bodies the step moves, in registration order, each with its body: most of them sleep, and
    // a sleeper is passed over on a look at its body alone.
    struct BodyEntry {
        uint32_t id;
        Rigidbody* rb;
    };
    std::vector<BodyEntry> bodies;
    // The bodies each step walks, in the same order: a sleeper that a step found still asleep
    // is parked out of it until something it reads is told of a change (its volume or its
    // support, a velocity given, a step that takes everything). What stays parked is what the
    // walk would have passed over, so the walk meets the others as it always did.
    std::vector<BodyEntry> awake;
    // Under each record number, the parked sleepers whose support has that number (a chain
    // through `rest`): a change told of the support wakes them. The heads stay when a number is
    // given anew, as a sleeper may still name a number whose volume went.
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Rest {
        uint32_t head = kNone;              // the first sleeper on this one
        uint32_t next = kNone, prev = kNone;  // this sleeper's neighbours in its support's chain
        uint32_t on = kNone;                // the support it is chained under
    };
    std::vector<Rest> rest;
    std::vector<uint32_t> movers;  // taken anew or moved in this step
    std::vector<Collider*> taking;
    // Triggers and solid volumes apart: only a pair with a trigger in it can report, and only a
    // solid volume holds a body up.
    Grid grids[2];  // solid, triggers
    uint64_t seq = 0, query = 0;
};
Broad& B() {
    static Broad b;
    return b;
}
constexpr unsigned kSolid = 1, kTriggers = 2;

// A record taken anew by this step: its contacts are found again.
void MarkMoved(Broad& b, uint32_t id, uint64_t now) {
    b.moved[id] = now;
    b.movedBits[id >> 6] |= uint64_t{1} << (id & 63);
    b.movedNow.push_back(id);
}
bool MovedNow(const Broad& b, uint32_t id) { return (b.movedBits[id >> 6] >> (id & 63)) & 1; }

// The grid is flat (x and z): the shop stands on one floor. Cells of 2 units hold a few volumes
// each; a volume over more than kMaxCells cells is kept in one list every search reads.
constexpr float kCell = 2.0f;
constexpr int32_t kMaxCells = 64;
// The floor, by truncation and a step down for a negative fraction: what std::floor gives in
// this range, without its long sequence where the target lacks a rounding instruction.
int32_t CellOf(float v) {
    const float f = v * (1.0f / kCell);
    if (!(f > -1048576.0f)) return -1048576;  // NaN included
    if (f > 1048576.0f) return 1048576;
    const int32_t i = static_cast<int32_t>(f);
    return i - (f < static_cast<float>(i));
}
uint32_t BucketOf(int32_t x, int32_t z) {
    return (static_cast<uint32_t>(x) & 63u) << 6 | (static_cast<uint32_t>(z) & 63u);
}
void Unlink(std::vector<uint32_t>& list, uint32_t id) {
    if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

void LeaveGrid(Broad& b, uint32_t id) {
    Proxy& p = b.proxies[id];
    if (!p.placed) return;
    Grid& g = b.grids[p.placedTrigger];
    if (p.wide) {
        Unlink(g.wide, id);
    } else {
        for (int32_t x = p.x0; x <= p.x1; ++x)
            for (int32_t z = p.z0; z <= p.z1; ++z) g.buckets[BucketOf(x, z)].Remove(id);
    }
    p.placed = false;
    p.wide = false;
}

// Whether CellOf(v) is `cell`: the scaled value against the cell's edges, without the floor.
bool InCell(float v, int32_t cell) {
    const float f = v * (1.0f / kCell);
    return f >= static_cast<float>(cell) && f < static_cast<float>(cell + 1);
}

// Puts a volume under its (new) bounds; one that stays in the same cells costs nothing.
void PlaceInGrid(Broad& b, uint32_t id) {
    Proxy& p = b.proxies[id];
    const Bounds& bounds = b.hot[id].bounds;
    // Most moves keep their cells.
    if (p.placed && !p.wide && p.placedTrigger == p.trigger && InCell(bounds.min.x, p.x0) &&
        InCell(bounds.max.x, p.x1) && InCell(bounds.min.z, p.z0) && InCell(bounds.max.z, p.z1))
        return;
    const int32_t x0 = CellOf(bounds.min.x), x1 = CellOf(bounds.max.x);
    const int32_t z0 = CellOf(bounds.min.z), z1 = CellOf(bounds.max.z);
    const bool wide = int64_t{x1 - x0 + 1} * (z1 - z0 + 1) > kMaxCells || x1 < x0 || z1 < z0;
    Grid& g = b.grids[p.trigger];
    if (p.placed && p.placedTrigger == p.trigger) {
        if (wide && p.wide) return;
        if (!wide && !p.wide && x0 == p.x0 && x1 == p.x1 && z0 == p.z0 && z1 == p.z1) return;
    }
    LeaveGrid(b, id);
    p.placed = true;
    p.placedTrigger = p.trigger;
    p.wide = wide;
    if (wide) {
        g.wide.push_back(id);
        return;
    }
    p.x0 = x0, p.x1 = x1, p.z0 = z0, p.z1 = z1;
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t z = z0; z <= z1; ++z) g.buckets[BucketOf(x, z)].Add(id);
}

// Calls f(id) once for every volume in the grids of `which` that may meet `area` along x and z
// (a superset: the caller tests the bounds), in no particular order.
struct Cells {
    int32_t x0, x1, z0, z1;
};
Cells CellsOf(const Bounds& area) {
    return {CellOf(area.min.x), CellOf(area.max.x), CellOf(area.min.z), CellOf(area.max.z)};
}
// The cells of a volume's bounds in the step's records: those it is filed under when it is in
// the grid's cells (PlaceInGrid keeps them equal to CellsOf), else worked out.
Cells CellsOf(const Broad& b, uint32_t id) {
    const Proxy& p = b.proxies[id];
    if (p.placed && !p.wide) return {p.x0, p.x1, p.z0, p.z1};
    return CellsOf(b.hot[id].bounds);
}

template <class F>
void ForNear(Broad& b, Cells cells, unsigned which, F&& f) {
    const uint64_t q = ++b.query;
    auto visit = [&](uint32_t id) {
        Hot& h = b.hot[id];
        if (h.query == q) return;
        h.query = q;
        f(id);
    };
    const int32_t x0 = cells.x0, x1 = cells.x1, z0 = cells.z0, z1 = cells.z1;
    const bool all = int64_t{x1 - x0 + 1} * (z1 - z0 + 1) > kMaxCells || x1 < x0 || z1 < z0;
    for (unsigned k = 0; k < 2; ++k) {
        if (!(which & (1u << k))) continue;
        const Grid& g = b.grids[k];
        for (uint32_t id : g.wide) visit(id);
        if (all) {
            for (uint32_t id = 0; id < b.proxies.size(); ++id) {
                const Proxy& p = b.proxies[id];
                if (p.placed && !p.wide && p.placedTrigger == (k == 1)) visit(id);
            }
            continue;
        }
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t z = z0; z <= z1; ++z)
                g.buckets[BucketOf(x, z)].ForEach(visit);
    }
}
template <class F>
void ForNear(Broad& b, const Bounds& area, unsigned which, F&& f) {
    ForNear(b, CellsOf(area), which, f);
}

// The sweep order of two volumes: left edge, ties by registration order.
bool Before(float ax, uint64_t as, float bx, uint64_t bs) { return ax < bx || (ax == bx && as < bs); }

// Steps are numbered across every world, so a volume taken by one world's step is never taken
// for still by another's.
uint64_t& StepCount() {
    static uint64_t n = 0;
    return n;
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

auto EntryOf(std::vector<Broad::BodyEntry>& list, uint32_t id) {
    return std::find_if(list.begin(), list.end(), [id](const Broad::BodyEntry& e) { return e.id == id; });
}
void InsertInOrder(Broad& b, std::vector<Broad::BodyEntry>& list, uint32_t id, Rigidbody* rb) {
    const uint64_t seq = b.proxies[id].seq;
    auto at = std::lower_bound(list.begin(), list.end(), seq,
                               [&](const Broad::BodyEntry& x, uint64_t s) { return b.proxies[x.id].seq < s; });
    list.insert(at, {id, rb});
}

// Out of the walk, into the chain of the support it rests on (`on`; none for the floor).
void Park(Broad& b, uint32_t id, uint32_t on) {
    b.proxies[id].parked = true;
    if (on == Broad::kNone) return;
    Broad::Rest& r = b.rest[id];
    r.on = on;
    r.prev = Broad::kNone;
    r.next = b.rest[on].head;
    if (r.next != Broad::kNone) b.rest[r.next].prev = id;
    b.rest[on].head = id;
}
void Unpark(Broad& b, uint32_t id) {
    b.proxies[id].parked = false;
    Broad::Rest& r = b.rest[id];
    if (r.on == Broad::kNone) return;
    if (r.prev != Broad::kNone)
        b.rest[r.prev].next = r.next;
    else
        b.rest[r.on].head = r.next;
    if (r.next != Broad::kNone) b.rest[r.next].prev = r.prev;
    r.on = r.next = r.prev = Broad::kNone;
}
// Back into the walk, in its place.
void Wake(Broad& b, uint32_t id) {
    if (!b.proxies[id].parked) return;
    Unpark(b, id);
    InsertInOrder(b, b.awake, id, b.proxies[id].rb);
}
// A change told of a record: the sleepers resting on it wake.
void WakeResting(Broad& b, uint32_t id) {
    while (b.rest[id].head != Broad::kNone) Wake(b, b.rest[id].head);
}

void AddBody(Broad& b, uint32_t id, Rigidbody* rb) {
    InsertInOrder(b, b.bodies, id, rb);
    InsertInOrder(b, b.awake, id, rb);
    b.proxies[id].body = true;
}
void RemoveBody(Broad& b, uint32_t id) {
    b.bodies.erase(EntryOf(b.bodies, id));
    if (b.proxies[id].parked)
        Unpark(b, id);
    else
        b.awake.erase(EntryOf(b.awake, id));
    b.proxies[id].body = false;
}

// Takes a volume out of the world (gone dead or unregistered): out of the grid and the bodies.
void LeaveWorld(Broad& b, uint32_t id) {
    Proxy& p = b.proxies[id];
    if (!p.inWorld) return;
    LeaveGrid(b, id);
    if (p.body) RemoveBody(b, id);
    p.inWorld = false;
}

}  // namespace

void PhysicsWorld::Register(Collider* c) {
    if (c->_slot != Collider::kNoSlot) return;
    auto& slots = Slots();
    c->_slot = static_cast<uint32_t>(slots.size());
    slots.push_back({c});
    c->_pending = true;
    Pending().push_back(c);
    Broad& b = B();
    uint32_t id;
    if (!b.free.empty()) {
        id = b.free.back();
        b.free.pop_back();
        b.proxies[id] = {};
        b.hot[id] = {};
        b.moved[id] = 0;  // its told step stays: see the step's end
    } else {
        id = static_cast<uint32_t>(b.proxies.size());
        b.proxies.emplace_back();
        b.hot.emplace_back();
        b.moved.push_back(0);
        b.told.push_back(0);
        if (b.movedBits.size() * 64 < b.proxies.size()) b.movedBits.push_back(0);
        b.rest.emplace_back();
    }
    b.proxies[id].c = c;
    b.proxies[id].seq = ++b.seq;
    c->_proxy = id;
    Transform* t = c->transform();
    c->_nextOnObject = t->_colliders;
    t->_colliders = c;
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->_slot == Collider::kNoSlot) return;
    auto& slots = Slots();
    if (c->_pending) {
        auto& pending = Pending();
        if (auto it = std::find(pending.begin(), pending.end(), c); it != pending.end()) pending.erase(it);
        c->_pending = false;
    }
    slots.erase(slots.begin() + c->_slot);
    for (size_t i = c->_slot; i < slots.size(); ++i) slots[i].c->_slot = static_cast<uint32_t>(i);
    c->_slot = Collider::kNoSlot;
    // Its contacts end at the next step (without a word, unless it is live again by then); the
    // number stays taken until then, as the contacts name it.
    Broad& b = B();
    LeaveWorld(b, c->_proxy);
    b.proxies[c->_proxy].c = nullptr;
    b.gone.push_back(c->_proxy);
    c->_proxy = Collider::kNoSlot;
    Collider** link = &c->transform()->_colliders;
    while (*link != c) link = &(*link)->_nextOnObject;
    *link = c->_nextOnObject;
    c->_nextOnObject = nullptr;
}

void PhysicsWorld::Woken(const Rigidbody& rb) {
    const GameObject* o = rb.gameObject();
    if (!o) return;
    Broad& b = B();
    for (const Collider* c = o->transform()->_colliders; c; c = c->_nextOnObject)
        if (c->_proxy != Collider::kNoSlot && b.proxies[c->_proxy].body) Wake(b, c->_proxy);
}

void PhysicsWorld::BodyChanged(const Rigidbody& rb) {
    if (const GameObject* o = rb.gameObject(); o && o->transform()->_colliders) o->transform()->TellContacts();
}

size_t PhysicsWorld::ColliderCount() { return Slots().size(); }

void PhysicsWorld::MarkChanged(const Collider* c) {
    // Read on the volume, which its transform's chain has just reached, rather than in its slot.
    if (c->_pending) return;
    Collider* m = const_cast<Collider*>(c);
    m->_pending = true;
    s_pending.push_back(m);
}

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
    Broad& b = B();
    const auto& slots = Slots();
    static std::vector<uint32_t> near, told;  // kept: no allocation per call
    // Of the volumes told of a change, the ones that can hold this mover back: the same all
    // through the call, so sorted out once.
    told.clear();
    for (const Collider* c : Pending()) {
        if (c == &mover || c->isTrigger || !c->isActiveAndEnabled()) continue;
        if (c->attachedRigidbody() || c->transform()->IsChildOf(self)) continue;
        told.push_back(c->_slot);
    }
    Vector3 p = from;
    // The grid does not change during a call, and what it gives depends on the cells alone: a
    // pass over the same cells as the last one reads the same list.
    Cells cells{0, -1, 0, -1};
    bool listed = false;
    for (int s = 0; s < steps; ++s) {
        p += step;
        for (int pass = 0; pass < kPasses; ++pass) {
            bool pushed = false;
            const Bounds reach{p - Vector3{r, r, r}, p + Vector3{r, r, r}};
            const Cells now = CellsOf(reach);
            if (!listed || now.x0 != cells.x0 || now.x1 != cells.x1 || now.z0 != cells.z0 ||
                now.z1 != cells.z1) {
                cells = now;
                listed = true;
                // The fixed volumes the last step took that stand near, and every volume told of
                // a change since (read as they are now), in registration order: pushes depend on it.
                near.clear();
                ForNear(b, cells, kSolid, [&](uint32_t id) {
                    const Collider* c = b.proxies[id].c;
                    if (!c) return;
                    const Slot& slot = slots[c->_slot];
                    if (!c->_pending && slot.live && !slot.trigger && !slot.rb) near.push_back(c->_slot);
                });
                near.insert(near.end(), told.begin(), told.end());
                std::sort(near.begin(), near.end());
            }
            for (uint32_t at : near) {
                Collider* c = slots[at].c;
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
    // Only the volumes told of a change are read; the others are as the last step found them,
    // and so are their contacts with each other. A world that did not take the last step (none
    // yet, or another world's came in between) finds every contact again.
    const bool full = _lastStep == 0 || _lastStep != StepCount();
    const uint64_t now = ++StepCount();
    Broad& b = B();
    auto& slots = Slots();
#ifndef NDEBUG
    for (const Slot& slot : slots)
        if (slot.live && !slot.c->_pending) CheckUntold(*slot.c);
#endif
    b.movers.clear();
    b.goneNow.swap(b.gone);
    for (uint32_t id : b.goneNow) {
        b.told[id] = now;
        MarkMoved(b, id, now);
        WakeResting(b, id);
    }
    b.taking.swap(Pending());
    for (Collider* c : b.taking) {
        Slot& slot = slots[c->_slot];
        c->_pending = false;
        const uint32_t id = c->_proxy;
        Proxy& p = b.proxies[id];
        b.told[id] = now;
        Wake(b, id);
        WakeResting(b, id);
        slot.live = c->isActiveAndEnabled();
        if (!slot.live) {
            if (p.inWorld) {
                LeaveWorld(b, id);
                MarkMoved(b, id, now);
            }
            continue;
        }
        // Each volume keeps its copy of the shape from step to step; it is copied again only
        // when the volume's shape was computed anew.
        Rigidbody* rb = c->attachedRigidbody();
        const WorldShape& shape = c->Shape();
        const uint64_t stamp = c->ShapeStamp();
        const bool still =
            p.inWorld && c->_stepStamp == stamp && c->_stepBody == rb && c->_stepTrigger == c->isTrigger;
        if (c->_stepStamp != stamp) {
            c->_stepShape = shape;
            c->_stepStamp = stamp;
        }
        c->_stepBody = rb;
        c->_stepTrigger = c->isTrigger;
        slot.rb = rb;
        slot.trigger = c->isTrigger;
        // Moved by the step: a simulated body on the volume's own object (one that is switched
        // on or off, or made kinematic, tells this volume).
        const bool body = !c->isTrigger && rb && rb->gameObject() == c->gameObject() && rb->isSimulated() &&
                          rb->isActiveAndEnabled();
        p.inWorld = true;
        if (body && !p.body) AddBody(b, id, rb);
        if (!body && p.body) RemoveBody(b, id);
        if (still) continue;
        if (p.body && p.rb != rb) {  // another body on the same object (awake: told just now)
            EntryOf(b.bodies, id)->rb = rb;
            EntryOf(b.awake, id)->rb = rb;
        }
        p.rb = rb;
        // The step's copy holds the same bits; read from the shape, the load does not wait on
        // the copy's stores just made.
        b.hot[id].bounds = shape.bounds;
        p.trigger = c->isTrigger;
        PlaceInGrid(b, id);
        if (b.moved[id] != now) {
            MarkMoved(b, id, now);
            b.movers.push_back(id);
        }
    }
    b.taking.clear();
    if (full) {
        b.movers.clear();
        for (const Slot& slot : slots) {
            if (!slot.live) continue;
            b.moved[slot.c->_proxy] = now;
            b.movers.push_back(slot.c->_proxy);
        }
    }
    MoveBodies(dt, now, full);
    FindContacts(now, full);
    // No contact names the volumes unregistered before this step any more.
    for (uint32_t id : b.goneNow) {
        b.proxies[id] = {};
        b.told[id] = now;  // a sleeper it held must not take its successor for it
        b.free.push_back(id);
    }
    b.goneNow.clear();
    for (uint32_t id : b.movedNow) b.movedBits[id >> 6] = 0;  // every bit set is in one of these words
    b.movedNow.clear();
    _lastStep = now;
}

void PhysicsWorld::MoveBodies(float dt, uint64_t now, bool full) {
    Broad& b = B();
    std::vector<Broad::BodyEntry>& awake = b.awake;
    if (full) {  // every body is looked at anew
        for (const Broad::BodyEntry& e : b.bodies)
            if (b.proxies[e.id].parked) Unpark(b, e.id);
        awake = b.bodies;
    }
    // Moves one body; true when it sleeps on as it slept, to be parked.
    auto settle = [&](uint32_t id, Rigidbody* rb) {
        // A sleeper found asleep by an earlier step, with nothing told of it or its support since
        // (a move, switching on or off, a new body, going away) and no velocity given, is as that
        // step found it.
        if (rb->_sleeping && !full && rb->_checkedAt != 0 && b.told[id] <= rb->_checkedAt &&
            (rb->_supportGen == 0 || b.told[rb->_supportProxy] <= rb->_checkedAt) &&
            rb->_velocity.sqrMagnitude() == 0)
            return true;
        if (!rb->isSimulated() || !rb->isActiveAndEnabled()) return false;
        Collider* c = b.proxies[id].c;
        Transform* t = c->transform();
        if (rb->_sleeping) {
            // Still asleep while nothing touched it and its support stands where it stood.
            bool supportHolds = true;
            if (rb->_supportGen != 0) {
                Object* o = HandleTable::Resolve(rb->_supportIndex, rb->_supportGen);
                auto* sc = static_cast<Collider*>(o);
                supportHolds = sc && sc->isActiveAndEnabled() && sc->WorldBounds().max.y == rb->_supportTop;
                // A support switched off and on again came back under a new number: watch that one.
                if (supportHolds && sc->_proxy != Collider::kNoSlot) rb->_supportProxy = sc->_proxy;
            }
            if (supportHolds && rb->_velocity.sqrMagnitude() == 0 && t->position() == rb->_restPos) {
                rb->_checkedAt = now;
                return true;
            }
            rb->_sleeping = false;
        }
        const Bounds before = b.hot[id].bounds;
        if (rb->useGravity) rb->_velocity.y += gravity * dt;
        Vector3 step = rb->_velocity * dt;
        // What holds the body up: the floor, or the highest solid top below its bottom (of equal
        // tops, the volume registered first). The bounds only narrow the search; a turned volume
        // holds the body only where it really lies under it, which the body lowered onto that
        // top shows.
        float support = floorY;
        const Collider* supportCollider = nullptr;
        uint64_t supportSeq = 0;
        ForNear(b, before, kSolid, [&](uint32_t oid) {
            const Proxy& o = b.proxies[oid];
            if (oid == id || o.trigger) return;
            const Bounds& ob = b.hot[oid].bounds;
            bool underneath = ob.min.x < before.max.x && ob.max.x > before.min.x && ob.min.z < before.max.z &&
                              ob.max.z > before.min.z;
            if (!underneath || ob.max.y > before.min.y + 1e-3f) return;
            if (!(ob.max.y > support || (ob.max.y == support && supportCollider && o.seq < supportSeq))) return;
            if (o.rb == rb || o.c->transform()->IsChildOf(t)) return;
            WorldShape lowered = c->_stepShape;
            lowered.Move({0, ob.max.y - before.min.y - 1e-3f, 0});
            if (!Overlap(lowered, o.c->_stepShape)) return;
            support = ob.max.y;
            supportCollider = o.c;
            supportSeq = o.seq;
        });
        float bottom = before.min.y + step.y;
        bool landed = false;
        if (bottom < support) {
            step.y += support - bottom;
            rb->_velocity = {};
            landed = true;
        }
        t->SetPosition(t->position() + step);  // tells the volume's slot for the next step
        c->_stepShape.Move(step);
        b.hot[id].bounds = c->_stepShape.bounds;
        PlaceInGrid(b, id);
        c->_stepStamp = 0;
        if (b.moved[id] != now) {
            MarkMoved(b, id, now);
            b.movers.push_back(id);
        }
        MarkChanged(c);  // the step's copy moved
        if (landed) {
            rb->_sleeping = true;
            rb->_restPos = t->position();
            rb->_supportTop = support;
            rb->_supportIndex = supportCollider ? supportCollider->HandleIndex() : 0;
            rb->_supportGen = supportCollider ? supportCollider->HandleGeneration() : 0;
            rb->_supportProxy = supportCollider ? supportCollider->_proxy : 0;
            rb->_checkedAt = 0;
        }
        return false;
    };
    // The bodies a few places ahead are fetched meanwhile, so the waits on them overlap.
    constexpr size_t kAhead = 8;
    size_t stay = 0;
    for (size_t i = 0; i < awake.size(); ++i) {
        if (i + kAhead < awake.size()) {
            const Rigidbody* ahead = awake[i + kAhead].rb;
            __builtin_prefetch(&ahead->_velocity);
            __builtin_prefetch(&ahead->_checkedAt);  // the same line, or the next
        }
        const Broad::BodyEntry e = awake[i];
        if (settle(e.id, e.rb))
            Park(b, e.id, e.rb->_supportGen != 0 ? e.rb->_supportProxy : Broad::kNone);
        else
            awake[stay++] = e;  // what stays awake keeps its place, in order
    }
    awake.resize(stay);
}

namespace {
// Two contacts in the order of their step's sweep: by the first volume, then by the second.
// The first volumes' keys are equal only when they are the same volume.
bool Earlier(float ax, uint64_t as, float bx, uint64_t bs, float cx, uint64_t cs, float dx, uint64_t ds) {
    if (as != cs) return Before(ax, as, cx, cs);
    return Before(bx, bs, dx, ds);
}
}  // namespace

void PhysicsWorld::FindContacts(uint64_t now, bool full) {
    Broad& b = B();
    // Each volume taken anew or moved meets the ones near it in the grid; two that both stand
    // still touch as they did in the last step. A pair of two moved volumes is found from the
    // side searched first.
    _found.clear();
    // One mover and a met volume: the pair is found when their bounds meet, one of them is a
    // trigger, one has a body (not the same one) and they really overlap.
    auto meet = [&](uint32_t id, const Proxy& m, const Bounds& mb, uint32_t oid, const Proxy& o, const Bounds& ob) {
        if (!mb.Intersects(ob)) return;
        if ((!m.trigger && !o.trigger) || (!m.rb && !o.rb)) return;
        if (m.rb && m.rb == o.rb) return;
        const bool mFirst = Before(mb.min.x, m.seq, ob.min.x, o.seq);
        const uint32_t ia = mFirst ? id : oid, ib = mFirst ? oid : id;
        const Proxy& pa = b.proxies[ia];
        const Proxy& pb = b.proxies[ib];
        if (!Overlap(pa.c->_stepShape, pb.c->_stepShape)) return;
        _found.push_back({pa.c, pb.c, PairKey(pa.c, pb.c), mFirst ? mb.min.x : ob.min.x, mFirst ? ob.min.x : mb.min.x,
                          pa.seq, pb.seq, ia, ib});
    };
    // Solid movers that follow one another and lie in the cells of the first (a carried stack,
    // told one after the other) share one search of those cells; two of them never pair, as
    // neither is a trigger. The contacts found are the same, and their order is set by the sort
    // below.
    constexpr size_t kMaxGroup = 16;
    uint32_t group[kMaxGroup];
    const std::vector<uint32_t>& movers = b.movers;
    for (size_t i = 0; i < movers.size();) {
        const uint32_t id = movers[i++];
        Proxy& m = b.proxies[id];
        if (!m.inWorld) continue;
        m.searched = now;
        const Bounds mb = b.hot[id].bounds;
        const Cells cells = CellsOf(b, id);
        if (m.trigger) {
            ForNear(b, cells, kSolid | kTriggers, [&](uint32_t oid) {
                // Rejected on the packed arrays first: most of the met volumes are not near.
                if (oid == id || !mb.Intersects(b.hot[oid].bounds)) return;
                const Proxy& o = b.proxies[oid];
                if (b.moved[oid] == now && o.searched == now) return;
                meet(id, m, mb, oid, o, b.hot[oid].bounds);
            });
            continue;
        }
        size_t n = 0;
        group[n++] = id;
        Bounds area = mb;
        while (n < kMaxGroup && i < movers.size()) {
            const uint32_t next = movers[i];
            Proxy& nm = b.proxies[next];
            if (!nm.inWorld || nm.trigger) break;
            const Cells in = CellsOf(b, next);
            if (in.x0 < cells.x0 || in.x1 > cells.x1 || in.z0 < cells.z0 || in.z1 > cells.z1) break;
            const Bounds& nb = b.hot[next].bounds;
            nm.searched = now;
            group[n++] = next;
            area.min = {std::min(area.min.x, nb.min.x), std::min(area.min.y, nb.min.y), std::min(area.min.z, nb.min.z)};
            area.max = {std::max(area.max.x, nb.max.x), std::max(area.max.y, nb.max.y), std::max(area.max.z, nb.max.z)};
            ++i;
        }
        // The members' cells lie within the first's, so the area's cells are the first's.
        ForNear(b, cells, kTriggers, [&](uint32_t oid) {
            const Bounds& ob = b.hot[oid].bounds;
            if (!area.Intersects(ob)) return;
            const Proxy& o = b.proxies[oid];
            // A mover searched before (a member of this group included) found its pair with this
            // one itself.
            if (b.moved[oid] == now && o.searched == now) return;
            for (size_t k = 0; k < n; ++k) meet(group[k], b.proxies[group[k]], b.hot[group[k]].bounds, oid, o, ob);
        });
    }

    _dropped.clear();
    size_t kept = 0;
    for (size_t i = 0; i < _pairs.size(); ++i) {
        const Pair& p = _pairs[i];
        if (!full && !MovedNow(b, p.pa) && !MovedNow(b, p.pb)) {
            if (kept != i) _pairs[kept] = p;
            ++kept;
        } else {
            _dropped.push_back(p);
        }
    }
    _pairs.resize(kept);
    if (_found.empty() && _dropped.empty()) return;

    _foundKeys.clear();
    for (const Pair& p : _found) _foundKeys.push_back(p.key);
    std::sort(_foundKeys.begin(), _foundKeys.end());
    _droppedKeys.clear();
    for (const Pair& p : _dropped) _droppedKeys.push_back(p.key);
    std::sort(_droppedKeys.begin(), _droppedKeys.end());
    auto byOrder = [](const Pair& x, const Pair& y) {
        return Earlier(x.ax, x.sa, x.bx, x.sb, y.ax, y.sa, y.bx, y.sb);
    };

    // Exits first, in the order of the last step's sweep; then the new contacts in this one's.
    // Most steps find again the very contacts they dropped: nothing to tell.
    _events.clear();
    for (const Pair& p : _dropped)
        if (!Contains(_foundKeys, p.key)) _events.push_back(p);
    std::sort(_events.begin(), _events.end(), byOrder);
    for (const Pair& p : _events) {
        Collider* a = p.a.get();
        Collider* c = p.b.get();
        if (!a || !c || !a->isActiveAndEnabled() || !c->isActiveAndEnabled()) continue;
        Dispatch(a, c, false);
        if (p.a && p.b) Dispatch(c, a, false);
    }
    _events.clear();
    for (const Pair& p : _found)
        if (!Contains(_droppedKeys, p.key)) _events.push_back(p);
    std::sort(_events.begin(), _events.end(), byOrder);
    for (const Pair& p : _events) {
        if (Collider* a = p.a.get(); a && p.b) Dispatch(a, p.b.get(), true);
        if (Collider* c = p.b.get(); c && p.a) Dispatch(c, p.a.get(), true);
    }
    _events.clear();
    _pairs.insert(_pairs.end(), _found.begin(), _found.end());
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
