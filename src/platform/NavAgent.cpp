#include "platform/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/GameObject.h"
#include "platform/NavGrid.h"
#include "platform/Transform.h"
#include "platform/Time.h"

namespace platform {
namespace {
std::vector<NavAgent*>& Agents() {
    static std::vector<NavAgent*> agents;
    return agents;
}

// The neighbour grid: agents filed by the square cell they stand in, hashed into a fixed number
// of buckets, so that keeping apart asks only the agents nearby instead of every agent. Every
// move of an agent's transform reaches the grid (watched transforms) before the next question,
// so the position filed with an agent is where it stands: the question reads the grid alone,
// not every agent and transform filed there. A bucket is a chain through one compact list of
// every agent's place, in the order of All(): in a crowd the question reads a few kilobytes
// that stay in the cache, instead of a heap list per bucket and the agents themselves.
constexpr float kCell = 1.0f;
constexpr size_t kBuckets = 1024;
constexpr int32_t kNone = -1;
struct Placed {
    float x, z;
    int32_t next, prev;  // the bucket's chain (kNone at its ends; prev kNone: first)
    float radius;        // the agent's settings, so that a neighbour's are read from here
    int32_t priority;
};
// Up to this many agents, asking every one of them in turn costs less than the buckets' lookups
// and the sort that puts their answers back into the order of All().
constexpr size_t kFewAgents = 48;
// A bucket's chain and the tick of the last filing, move or leaving in it: an agent that found
// nothing to step from reads only these to know it would find nothing again.
struct Bucket {
    int32_t head = kNone;
    uint32_t changed = 0;
};
// The last changes in the grid by tick, each the index of the agent filed, moved or gone: with
// few agents, one that stood apart from all of them asks only the agents changed since.
constexpr uint32_t kLogged = 64;
// A neighbour that may overlap, as keeping apart gathers them.
struct Near {
    size_t index;
    float x, z, radius;
    int32_t priority;
};
struct Grid {
    Bucket buckets[kBuckets];
    std::vector<Near> near;    // kept between calls, so that they do not allocate
    std::vector<size_t> seen;
    int32_t changedBy[kLogged] = {};
    std::vector<Placed> placed;  // every agent and where it stands, in the order of All()
    float maxRadius = 0;
    uint64_t settingsTaken = ~uint64_t{0};  // the count of assignments the settings were taken at
    uint32_t clock = 1;  // ticks with every change in a bucket
    uint64_t epoch = 0;  // moves on with every agent come or gone and every settings change
    void Changed(size_t b, size_t who) {
        if (++clock == 0) {  // wrapped: start again, forgetting every quiet agent
            for (Bucket& k : buckets) k.changed = 0;
            clock = 1;
            ++epoch;
        }
        buckets[b].changed = clock;
        changedBy[clock % kLogged] = static_cast<int32_t>(who);
    }
};
Grid& TheGrid() {
    static Grid g;
    return g;
}

// The floor of v (a cell is one unit wide), by truncation and a step down below a negative
// fraction: the same whole number as std::floor for every float in range (beyond 2^23 every
// float is whole), without its call. Floats between the bounds and a whole unit past them do
// not exist (they lie 64 apart there), so the bounds read as they would on the floor.
static_assert(kCell == 1.0f);
int32_t CellOf(float v) {
    if (!(v > -1e9f)) return -1'000'000'000;  // NaN and far out
    if (v > 1e9f) return 1'000'000'000;
    const auto t = static_cast<int32_t>(v);
    return static_cast<float>(t) > v ? t - 1 : t;
}

size_t BucketOf(int32_t cx, int32_t cz) {
    const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32 | static_cast<uint32_t>(cz);
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 54);  // the top 10 bits: 1024 buckets
}

// Whether a neighbour at (nx, nz) overlaps an agent at (px, pz): the test the push is summed
// with, worked out the same way, so that asking it alone gives the same answer.
inline bool Overlaps(float px, float pz, float radius, float nx, float nz, float nradius) {
    Vector3 d{px - nx, 0, pz - nz};
    float minDist = radius + nradius;
    float dist = d.magnitude();
    return !(dist >= minDist);
}

}  // namespace

const std::vector<NavAgent*>& NavAgent::All() { return Agents(); }

// Files the agent, with where it stands now, under the bucket of that place.
void NavAgent::File() {
    const Vector3 p = transform()->position();
    const size_t b = BucketOf(CellOf(p.x), CellOf(p.z));
    Grid& g = TheGrid();
    Placed& me = g.placed[_listIndex];
    // Turned, or moved up or down only: nothing a neighbour reads has changed.
    if (b == _bucket && BitIdentical(me.x, p.x) && BitIdentical(me.z, p.z)) return;
    me.x = p.x;
    me.z = p.z;
    if (b == _bucket) {
        g.Changed(b, _listIndex);
        return;
    }
    Unfile();
    Link(b);
}

// Puts the agent first in the bucket's chain: a chain's order does not matter (neighbours are
// summed in the order of All()).
void NavAgent::Link(size_t b) {
    Grid& g = TheGrid();
    const auto me = static_cast<int32_t>(_listIndex);
    Placed& p = g.placed[_listIndex];
    p.prev = kNone;
    p.next = g.buckets[b].head;
    if (p.next != kNone) g.placed[static_cast<size_t>(p.next)].prev = me;
    g.buckets[b].head = me;
    g.Changed(b, _listIndex);
    _bucket = b;
}

void NavAgent::Unfile() {
    if (_bucket == SIZE_MAX) return;
    Grid& g = TheGrid();
    const Placed& p = g.placed[_listIndex];
    if (p.prev != kNone)
        g.placed[static_cast<size_t>(p.prev)].next = p.next;
    else
        g.buckets[_bucket].head = p.next;
    if (p.next != kNone) g.placed[static_cast<size_t>(p.next)].prev = p.prev;
    g.Changed(_bucket, _listIndex);
    _bucket = SIZE_MAX;
}

// Moves since the last question, by anyone: each moved agent is filed anew.
void NavAgent::RefileMoved() {
    auto& moved = Transform::Moved();
    for (Transform* t : moved) {
        t->_inMoved = false;
        if (auto* a = static_cast<NavAgent*>(t->watcher()); a && a->_bucket != SIZE_MAX) a->File();
    }
    moved.clear();
}

// The agents' radii and priorities into the list, and the widest radius, which bounds how far a
// neighbour can reach.
void NavAgent::TakeSettings() {
    Grid& g = TheGrid();
    g.settingsTaken = s_settingsChanged;
    ++g.epoch;
    g.maxRadius = 0;
    const std::vector<NavAgent*>& agents = Agents();
    for (size_t i = 0; i < agents.size(); ++i) {
        Placed& p = g.placed[i];
        p.radius = agents[i]->radius;
        p.priority = agents[i]->avoidancePriority;
        g.maxRadius = std::max(g.maxRadius, p.radius);
    }
}

void NavAgent::OnEnable() {
    _listIndex = Agents().size();
    Agents().push_back(this);
    TheGrid().placed.push_back({0, 0, kNone, kNone, 0, 0});
    transform()->SetWatcher(this);
    File();
    TheGrid().settingsTaken = ~uint64_t{0};
}

// The agents after this one move up a place in All(): the chains are laid again.
void NavAgent::OnDisable() {
    Unfile();
    auto& a = Agents();
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
    Grid& g = TheGrid();
    g.placed.erase(g.placed.begin() + static_cast<std::ptrdiff_t>(_listIndex));
    for (Bucket& k : g.buckets) k.head = kNone;
    for (size_t i = 0; i < a.size(); ++i) {
        a[i]->_listIndex = i;
        if (a[i]->_bucket != SIZE_MAX) a[i]->Link(a[i]->_bucket);
    }
    g.settingsTaken = ~uint64_t{0};
    transform()->SetWatcher(nullptr);
    _velocity = {};
}

bool NavAgent::SetDestination(Vector3 target) {
    Vector3 from = transform()->position();
    _destination = target;
    _next = 0;
    if (NavGrid* grid = NavGrid::Active()) {
        _hasPath = grid->FindPath(from, target, _corners);
        if (_hasPath && !_corners.empty()) _destination = _corners.back();
    } else {
        _corners.assign(1, target);
        _hasPath = true;
    }
    if (!_hasPath) _corners.clear();
    return _hasPath;
}

void NavAgent::ResetPath() {
    _corners.clear();
    _next = 0;
    _hasPath = false;
    _velocity = {};
}

void NavAgent::Warp(Vector3 position) {
    transform()->SetPosition(position);
    ResetPath();
}

float NavAgent::remainingDistance() const {
    if (!_hasPath || _next >= _corners.size()) return 0.0f;
    Vector3 p = transform()->position();
    float d = 0;
    for (size_t i = _next; i < _corners.size(); ++i) {
        Vector3 seg = _corners[i] - p;
        seg.y = 0;
        d += seg.magnitude();
        p = _corners[i];
    }
    return d;
}

void NavAgent::Update() {
    float dt = Time::deltaTime();
    _velocity = {};
    if (!isStopped && _hasPath && _next < _corners.size() && dt > 0) {
        Vector3 pos = transform()->position();
        float budget = speed * dt;
        Vector3 start = pos;
        while (budget > 0 && _next < _corners.size()) {
            Vector3 target = _corners[_next];
            target.y = pos.y;
            Vector3 to = target - pos;
            float dist = to.magnitude();
            bool last = _next + 1 == _corners.size();
            float stopAt = last ? stoppingDistance : 0.0f;
            if (dist - stopAt <= budget) {
                pos = last && stopAt > 0 ? target - to.normalized() * stopAt : target;
                budget -= std::max(0.0f, dist - stopAt);
                ++_next;
            } else {
                pos += to / dist * budget;
                budget = 0;
            }
        }
        transform()->SetPosition(pos);
        _velocity = (pos - start) / dt;
        if (updateRotation && _velocity.sqrMagnitude() > 1e-6f) Turn(dt);
    }
    Separate(dt);
}

// Turns towards the walking direction. The turn is a function of its inputs alone, so when they
// are the same to the bit as last frame's and the rotation is still the one it left, setting it
// again would change nothing: the looking, turning and setting are skipped.
void NavAgent::Turn(float dt) {
    Transform* t = transform();
    const Transform* parent = t->parent();
    TurnKey key{};
    key.look = {_velocity.x, 0, _velocity.z};
    key.from = t->rotation();
    key.parentRotation = parent ? parent->rotation() : Quaternion::identity();
    key.maxDegrees = angularSpeed * dt;
    key.hasParent = parent != nullptr;
    if (_turnKept && BitIdentical(key.look, _turnKey.look) && BitIdentical(key.from, _turnKey.from) &&
        BitIdentical(key.parentRotation, _turnKey.parentRotation) &&
        BitIdentical(key.maxDegrees, _turnKey.maxDegrees) && key.hasParent == _turnKey.hasParent &&
        BitIdentical(t->localRotation(), _turnLeft))
        return;
    // Turning round a corner takes some frames, all towards the same way to look.
    if (!_wantKept || !BitIdentical(key.look, _wantLook)) {
        _want = Quaternion::LookRotation(key.look);
        _wantLook = key.look;
        _wantKept = true;
    }
    t->SetRotation(Quaternion::RotateTowards(key.from, _want, key.maxDegrees));
    _turnKey = key;
    _turnLeft = t->localRotation();
    _turnKept = true;
}

// Whether a question walks over every agent (few agents, or a reach wider than the buckets), and
// otherwise the cells within reach.
namespace {
bool AskEveryAgent(const Grid& g, Vector3 pos, float reach, int32_t& x0, int32_t& x1, int32_t& z0, int32_t& z1) {
    if (g.placed.size() <= kFewAgents) return true;
    x0 = CellOf(pos.x - reach), x1 = CellOf(pos.x + reach);
    z0 = CellOf(pos.z - reach), z1 = CellOf(pos.z + reach);
    const int64_t cells = (int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1);
    return cells < 0 || cells > static_cast<int64_t>(kBuckets);
}

// An agent that overlapped nobody at the tick `since` and stands where it stood: the agents not
// changed since still stand where they did, so only those changed since are asked, with the
// very tests of the walk over them all. False when one of them may overlap it now, or when the
// log no longer reaches back that far.
inline bool ApartFromChanged(const Grid& g, uint32_t since, size_t self, Vector3 pos, float radius,
                             int priority) {
    if (g.clock - since > kLogged || g.clock - since > g.placed.size()) return false;
    const float reach = radius + g.maxRadius;
    const Placed* const placed = g.placed.data();
    const size_t count = g.placed.size();
    for (uint32_t c = since + 1, end = g.clock + 1; c != end; ++c) {
        const auto i = static_cast<size_t>(g.changedBy[c % kLogged]);
        if (i >= count) return false;
        const Placed& f = placed[i];
        if (i != self && std::fabs(pos.x - f.x) <= reach && std::fabs(pos.z - f.z) <= reach &&
            f.priority <= priority && Overlaps(pos.x, pos.z, radius, f.x, f.z, f.radius))
            return false;
    }
    return true;
}
}  // namespace

// Standing where it stood when it last found nobody to step from, with nothing filed, moved or
// gone within reach since (and no agent come or gone, no setting changed): the same neighbours
// in the same places give the same nothing. Mostly a clerk or customer waiting apart from the
// others. That answer comes first, before the walk over the neighbours is even set up.
void NavAgent::Separate(float dt) {
    if (dt <= 0) return;
    Grid& g = TheGrid();
    RefileMoved();
    if (g.settingsTaken != s_settingsChanged) TakeSettings();
    // Where it stands on the ground, as filed just now (every move is filed before a question):
    // an agent standing apart is answered without reaching its transform.
    const Placed& me = g.placed[_listIndex];
    const Vector3 pos{me.x, 0, me.z};
    if (_quiet && _quietEpoch == g.epoch && BitIdentical(pos.x, _quietX) && BitIdentical(pos.z, _quietZ)) {
        if (g.placed.size() > kFewAgents) {
            if (QuietInBuckets(pos)) return;
        } else if (g.clock == _quietClock) {
            return;
        } else if (_quietApart && ApartFromChanged(g, _quietClock, _listIndex, pos, radius, avoidancePriority)) {
            _quietClock = g.clock;  // apart from everyone as of now
            return;
        }
    }
    Push(transform()->position(), dt);
}

// The same for a big crowd: nothing changed in the buckets within reach.
bool NavAgent::QuietInBuckets(Vector3 pos) {
    Grid& g = TheGrid();
    int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    if (AskEveryAgent(g, pos, radius + g.maxRadius, x0, x1, z0, z1)) {
        if (g.clock == _quietClock) return true;
        if (!_quietApart || !ApartFromChanged(g, _quietClock, _listIndex, pos, radius, avoidancePriority))
            return false;
        _quietClock = g.clock;
        return true;
    }
    for (int32_t cx = x0; cx <= x1; ++cx)
        for (int32_t cz = z0; cz <= z1; ++cz)
            if (g.buckets[BucketOf(cx, cz)].changed > _quietClock) return false;
    return true;
}

void NavAgent::Push(Vector3 pos, float dt) {
    Grid& g = TheGrid();
    const float radius = this->radius;
    const int avoidancePriority = this->avoidancePriority;
    const float reach = radius + g.maxRadius;

    // The overlapping neighbours, summed in the order of All() as a walk over every agent would.
    std::vector<Near>& near = g.near;
    near.clear();
    // Farther than reach (no agent is wider than the widest) along x or z is at least as far in
    // the plane (the distance below is never shorter than either side): it cannot overlap, so
    // which cells are asked, or whether every agent is, changes nothing but the work.
    // (Taken by value: held in registers, not read again after every store into the list.)
    auto consider = [&near, px = pos.x, pz = pos.z, reach, self = _listIndex, priority = avoidancePriority](
                        size_t i, const Placed& f) {
        if (!(std::fabs(px - f.x) <= reach && std::fabs(pz - f.z) <= reach)) return;  // or NaN
        if (i == self) return;
        if (f.priority > priority) return;
        near.push_back({i, f.x, f.z, f.radius, f.priority});
    };
    // The cells are worked out only where the buckets may be asked.
    int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    const bool everyAgent = AskEveryAgent(g, pos, reach, x0, x1, z0, z1);
    _quiet = false;
    // Read through locals: the list's own fields would be read again after every store into near.
    const Placed* const placed = g.placed.data();
    if (everyAgent) {
        const size_t count = g.placed.size();
        for (size_t i = 0; i < count; ++i) consider(i, placed[i]);
    } else {
        // The buckets already asked (two cells, one bucket): on the stack for the usual few.
        constexpr size_t kFewCells = 16;
        size_t few[kFewCells];
        size_t asked = 0;
        const bool onStack = (int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1) <= int64_t{kFewCells};
        std::vector<size_t>& seen = g.seen;
        seen.clear();
        for (int32_t cx = x0; cx <= x1; ++cx)
            for (int32_t cz = z0; cz <= z1; ++cz) {
                const size_t b = BucketOf(cx, cz);
                if (onStack) {
                    if (std::find(few, few + asked, b) != few + asked) continue;
                    few[asked++] = b;
                } else {
                    if (std::find(seen.begin(), seen.end(), b) != seen.end()) continue;
                    seen.push_back(b);
                }
                for (int32_t i = g.buckets[b].head; i != kNone;) {
                    const Placed& f = placed[static_cast<size_t>(i)];
                    consider(static_cast<size_t>(i), f);
                    i = f.next;
                }
            }
        std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.index < b.index; });
    }
    Vector3 push{};
    bool apart = true;  // no neighbour overlapped (not only pushes that cancel out)
    for (const Near& n : near) {
        Vector3 d{pos.x - n.x, 0, pos.z - n.z};
        float minDist = radius + n.radius;
        float dist = d.magnitude();
        if (dist >= minDist) continue;
        apart = false;
        // Exactly on top of each other: part along a fixed axis so the result is repeatable.
        Vector3 dir = dist > 1e-4f ? d / dist : Vector3{1, 0, 0};
        float share = n.priority == avoidancePriority ? 0.5f : 1.0f;
        push += dir * ((minDist - dist) * share);
    }
    if (push.sqrMagnitude() == 0) {
        _quiet = true;
        _quietApart = apart;
        _quietEpoch = g.epoch;
        _quietClock = g.clock;
        _quietX = pos.x;
        _quietZ = pos.z;
        return;
    }
    // Walking into an agent that does not give way (a clerk at work, a crowd at a stand), the
    // push back cancels the step and the two stand there for ever: turn as much again to the
    // walker's left, the same hand for everyone, so it steps round.
    Vector3 walk = _velocity;
    walk.y = 0;
    if (walk.sqrMagnitude() > 1e-8f && Vector3::Dot(push, walk) < 0)
        push += Vector3{-walk.z, 0, walk.x}.normalized() * push.magnitude();
    // Never faster than walking, and never into an obstacle.
    push = Vector3::ClampMagnitude(push, speed * dt);
    Vector3 moved = pos + push;
    NavGrid* grid = NavGrid::Active();
    if (grid && !grid->IsWalkable(moved)) return;
    transform()->SetPosition(moved);
}

}  // namespace platform
