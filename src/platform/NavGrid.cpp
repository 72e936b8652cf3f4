/*
 * Plans walking routes over a flat grid of free and blocked cells. FindPath moves both ends to
 * free cells, tries the straight line between them, and otherwise takes a cell route from CellPath
 * and straightens it into corners. CellPath turns down ends in different regions, then looks among
 * the kept routes, and only then runs Search, an A* search. Regions, moves and kept routes derive
 * from the blocked cells, so a change to those must end in ObstaclesChanged. The const queries
 * write these caches and the search's working lists, so two threads must not query one grid at
 * once.
 */
#include "platform/NavGrid.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <cmath>

namespace platform {
namespace {
NavGrid* g_active = nullptr;

// Must be a power of two: slots are picked with size - 1 as a bit mask, and the table only ever
// doubles.
constexpr size_t kFirstSlots = 256;
// Bounds on what is kept: pairs, and cells over all of them (4 MB).
constexpr size_t kMostKept = 16384;
constexpr size_t kMostKeptCells = size_t{1} << 20;

size_t KeptHash(int32_t start, int32_t goal) {
    const uint64_t key =
        static_cast<uint64_t>(static_cast<uint32_t>(start)) << 32 | static_cast<uint32_t>(goal);
    // The low bits of the product depend on the goal alone; the upper half mixes in the start, so
    // routes from many starts to one goal spread over the slots.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32);
}

// The eight moves of a search; a diagonal one needs both cells beside it free.
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
// The order is shared: bit k of a cell's moves, the offsets in Search and the k >= 4 test for a
// diagonal all count on straight moves first, in this sequence.
constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};

// The open list's order: lowest f first, then lowest cell. f is never negative, so its bits
// order as the numbers do and one compare of the two together does both.
// (By memcpy: the web build's standard library has no std::bit_cast.)
uint32_t BitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
float FloatOf(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
uint64_t OpenKey(float f, int32_t cell) {
    // For example, f 2 has the bits 0x40000000 and f 3 has 0x40400000, so the first key is smaller
    // whatever the cells are. The cell breaks ties, which makes routes repeatable.
    return static_cast<uint64_t>(BitsOf(f)) << 32 | static_cast<uint32_t>(cell);
}
}  // namespace

NavGrid* NavGrid::Active() { return g_active; }
void NavGrid::SetActive(NavGrid* grid) { g_active = grid; }

NavGrid::NavGrid(Vector2 minXZ, Vector2 maxXZ, float cellSize, float agentRadius)
    : _min(minXZ), _cell(cellSize > 0.01f ? cellSize : 0.25f), _radius(std::max(0.0f, agentRadius)) {
    // Rounded up, so a partial cell at the far edge still counts: 10.1 units in cells of 0.25 give
    // 41. An empty or reversed area still gets one cell.
    _w = std::max(1, static_cast<int>(std::ceil((maxXZ.x - minXZ.x) / _cell)));
    _h = std::max(1, static_cast<int>(std::ceil((maxXZ.y - minXZ.y) / _cell)));
    _blocked.assign(static_cast<size_t>(_w * _h), 0);
}

void NavGrid::AddObstacle(Vector2 centerXZ, Vector2 sizeXZ) {
    _obstacleCenters.push_back(centerXZ);
    _obstacleSizes.push_back(sizeXZ);
    Block(centerXZ, sizeXZ);
    ObstaclesChanged();
}

void NavGrid::ClearObstacles() {
    _obstacleCenters.clear();
    _obstacleSizes.clear();
    Rebuild();
}

// A cell records only that it is blocked, not by how many boxes, so taking boxes away means
// clearing everything and laying the remaining ones again.
void NavGrid::Rebuild() {
    std::fill(_blocked.begin(), _blocked.end(), 0);
    for (size_t i = 0; i < _obstacleCenters.size(); ++i) Block(_obstacleCenters[i], _obstacleSizes[i]);
    ObstaclesChanged();
}

// What was found over the old blocked cells no longer holds.
void NavGrid::ObstaclesChanged() {
    ForgetPaths();
    _regionsKnown = false;
}

void NavGrid::ForgetPaths() const {
    // A start of -1 marks a free slot. The table keeps its size, but spans handed out by CellPath
    // are no longer valid after this.
    for (KeptPath& k : _kept) k.start = k.goal = -1;
    _keptCount = 0;
    _keptCells.clear();
}

// Blocks the cells whose centres lie inside the box grown by the agents' radius.
void NavGrid::Block(Vector2 c, Vector2 s) {
    float x0 = c.x - s.x / 2 - _radius, x1 = c.x + s.x / 2 + _radius;
    float z0 = c.y - s.y / 2 - _radius, z1 = c.y + s.y / 2 + _radius;
    // The index range is generous and the centre test below decides. A box at 5 of width 2 with
    // radius 0.35 spans 3.65 to 6.35; with cells of 0.25 from 0, cells 14 to 26 are tried and 15
    // to 24 blocked.
    int ix0 = std::max(0, static_cast<int>(std::floor((x0 - _min.x) / _cell)));
    int ix1 = std::min(_w - 1, static_cast<int>(std::ceil((x1 - _min.x) / _cell)));
    int iz0 = std::max(0, static_cast<int>(std::floor((z0 - _min.y) / _cell)));
    int iz1 = std::min(_h - 1, static_cast<int>(std::ceil((z1 - _min.y) / _cell)));
    for (int z = iz0; z <= iz1; ++z)
        for (int x = ix0; x <= ix1; ++x) {
            float cx = _min.x + (x + 0.5f) * _cell, cz = _min.y + (z + 0.5f) * _cell;
            if (cx > x0 && cx < x1 && cz > z0 && cz < z1) _blocked[Index(x, z)] = 1;
        }
}

Vector3 NavGrid::CellCenter(int x, int z, float y) const {
    return {_min.x + (x + 0.5f) * _cell, y, _min.y + (z + 0.5f) * _cell};
}

// Returns p unchanged when no cell is free, so the caller has to test the result again, as
// FindPath does.
Vector3 NavGrid::NearestWalkable(Vector3 p) const {
    if (IsWalkable(p)) return p;
    int cx, cz;
    CellOf(p, cx, cz);
    cx = std::clamp(cx, 0, _w - 1);
    cz = std::clamp(cz, 0, _h - 1);
    float best = INFINITY;
    Vector3 bestPos = p;
    int maxR = std::max(_w, _h);
    // Searches square rings outwards. The first hit is not always the nearest: from a cell's
    // centre, a corner of ring 3 is 4.24 cells away, but a straight cell of ring 4 only 4.
    for (int r = 0; r <= maxR; ++r) {
        for (int z = cz - r; z <= cz + r; ++z)
            for (int x = cx - r; x <= cx + r; ++x) {
                if (std::max(std::abs(x - cx), std::abs(z - cz)) != r || CellBlocked(x, z)) continue;
                Vector3 c = CellCenter(x, z, p.y);
                float d = (c - p).sqrMagnitude();
                if (d < best) {
                    best = d;
                    bestPos = c;
                }
            }
        // Cells of the next ring are at least r cells away: stop once nothing closer can come.
        if (best < INFINITY && std::sqrt(best) <= r * _cell) break;
    }
    return bestPos;
}

// Walks every cell the segment crosses, so a line that grazes the corner of a blocked cell
// is refused; a line through a grid corner needs both cells beside it free.
bool NavGrid::LineWalkable(Vector3 a, Vector3 b) const {
    // In cell units, so that cell edges lie on whole numbers.
    const float ux = (a.x - _min.x) / _cell, uz = (a.z - _min.y) / _cell;
    const float vx = (b.x - _min.x) / _cell, vz = (b.z - _min.y) / _cell;
    int x = static_cast<int>(std::floor(ux)), z = static_cast<int>(std::floor(uz));
    const int ex = static_cast<int>(std::floor(vx)), ez = static_cast<int>(std::floor(vz));
    if (CellBlocked(x, z) || CellBlocked(ex, ez)) return false;
    const float dx = vx - ux, dz = vz - uz;
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sz = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
    // Distance along the segment (0..1) to the next cell edge in x and in z.
    float tx = sx > 0 ? (x + 1 - ux) / dx : (sx < 0 ? (ux - x) / -dx : INFINITY);
    float tz = sz > 0 ? (z + 1 - uz) / dz : (sz < 0 ? (uz - z) / -dz : INFINITY);
    // Share of the segment that one whole cell takes: from 0.5 to 3.5 the edges come at 1/6, 1/2
    // and 5/6. An axis without movement gets INFINITY, so its edge is never next.
    const float stepX = sx != 0 ? 1 / std::fabs(dx) : INFINITY, stepZ = sz != 0 ? 1 / std::fabs(dz) : INFINITY;
    // Counts the edges to cross, 3 in x and 2 in z making 5; a step through a corner uses up two.
    // The count ends the walk even if rounding makes it miss the end cell.
    for (int left = std::abs(ex - x) + std::abs(ez - z); left > 0 && (x != ex || z != ez); --left) {
        if (tx < tz) {
            x += sx;
            tx += stepX;
        } else if (tz < tx) {
            z += sz;
            tz += stepZ;
        } else {
            if (CellBlocked(x + sx, z) || CellBlocked(x, z + sz)) return false;
            x += sx;
            z += sz;
            tx += stepX;
            tz += stepZ;
            --left;
        }
        if (CellBlocked(x, z)) return false;
    }
    return true;
}

bool NavGrid::FindPath(Vector3 from, Vector3 to, Corners& corners) const {
    corners.clear();
    Vector3 start = NearestWalkable(from);
    Vector3 goal = NearestWalkable(to);
    if (!IsWalkable(start) || !IsWalkable(goal)) return false;
    if (LineWalkable(start, goal)) {
        if (!(start == from)) corners.push_back(start);
        corners.push_back(goal);
        return true;
    }
    int sx, sz, gx, gz;
    CellOf(start, sx, sz);
    CellOf(goal, gx, gz);
    // The span points into the kept cells and holds until the next CellPath call or obstacle
    // change; the loop below does neither.
    const std::span<const int32_t> cells = CellPath(Index(sx, sz), Index(gx, gz));
    if (cells.empty()) return false;
    // Straighten: from each corner, jump to the farthest cell still in sight.
    Vector3 anchor = start;
    size_t i = 0;
    while (i < cells.size()) {
        size_t far = i;
        // Runs from the last cell down to i. If none is in sight, far stays at i, so every round
        // still moves on by at least one cell.
        for (size_t j = cells.size(); j-- > i;) {
            Vector3 c = CellCenter(cells[j] % _w, cells[j] / _w, start.y);
            if (LineWalkable(anchor, c)) {
                far = j;
                break;
            }
        }
        Vector3 c = CellCenter(cells[far] % _w, cells[far] / _w, start.y);
        // Once the goal is in sight, the cell just chosen is dropped and the goal point itself
        // becomes the last corner.
        if (LineWalkable(anchor, goal)) break;
        corners.push_back(c);
        anchor = c;
        i = far + 1;
    }
    corners.push_back(goal);
    return true;
}

// Both cells must be free: blocked ones all carry region -1 and would pass as connected. The route
// includes both ends; an empty span means there is none.
std::span<const int32_t> NavGrid::CellPath(int32_t start, int32_t goal) const {
    if (!_regionsKnown) LabelRegions();
    if (_region[static_cast<size_t>(start)] != _region[static_cast<size_t>(goal)]) return {};
    if (_kept.empty()) _kept.resize(kFirstSlots);
    const size_t mask = _kept.size() - 1;
    size_t slot = KeptHash(start, goal) & mask;
    // Probing ends at a free slot, and there is one because the table is never more than half
    // full.
    for (; _kept[slot].start != -1; slot = (slot + 1) & mask) {
        const KeptPath& k = _kept[slot];
        if (k.start == start && k.goal == goal) return {_keptCells.data() + k.offset, k.count};
    }
    if (!Search(start, goal, _found)) return {};
    if (_keptCount >= kMostKept || _keptCells.size() + _found.size() > kMostKeptCells) {
        // At either bound everything is dropped at once, so the pair's home slot is free again.
        ForgetPaths();
        slot = KeptHash(start, goal) & mask;
    } else if ((_keptCount + 1) * 2 > _kept.size()) {
        // 256 slots hold 128 routes; the 129th doubles the table. Each route is placed anew
        // because the mask has changed, while its offset into the cells stays good.
        std::vector<KeptPath> old(_kept.size() * 2);
        old.swap(_kept);
        const size_t wider = _kept.size() - 1;
        for (const KeptPath& k : old) {
            if (k.start == -1) continue;
            size_t s = KeptHash(k.start, k.goal) & wider;
            while (_kept[s].start != -1) s = (s + 1) & wider;
            _kept[s] = k;
        }
        slot = KeptHash(start, goal) & wider;
        while (_kept[slot].start != -1) slot = (slot + 1) & wider;
    }
    KeptPath& k = _kept[slot];
    k.start = start;
    k.goal = goal;
    k.offset = static_cast<uint32_t>(_keptCells.size());
    k.count = static_cast<uint32_t>(_found.size());
    // This may move the whole list, which is why earlier spans must not be held; offsets are
    // unaffected.
    _keptCells.insert(_keptCells.end(), _found.begin(), _found.end());
    ++_keptCount;
    return {_keptCells.data() + k.offset, k.count};
}

// Relies on the moves that LabelRegions works out, which CellPath makes sure of first.
bool NavGrid::Search(int32_t s, int32_t goalIdx, std::vector<int32_t>& cells) const {
    const int gx = goalIdx % _w, gz = goalIdx / _w;
    const size_t n = static_cast<size_t>(_w * _h);
    if (_steps.size() != n) _steps.assign(n, Step{0, -1, 0});
    // A step counts only if it carries this number, so the steps of earlier searches need no
    // clearing.
    ++_search;
    auto h = [&](int x, int z) {
        int dx = std::abs(x - gx), dz = std::abs(z - gz);
        // The cost on an empty grid: 5 across and 2 along is 3 straight and 2 diagonal moves,
        // 5.83. It never overestimates, so the goal's route is shortest, up to rounding, when the
        // goal is taken out.
        return static_cast<float>(std::max(dx, dz)) + 0.41421356f * static_cast<float>(std::min(dx, dz));
    };
    const int32_t offset[8] = {1, -1, _w, -_w, _w + 1, -_w + 1, _w - 1, -_w - 1};
    _open.clear();
    _steps[static_cast<size_t>(s)] = {0, -1, _search};
    _open.push_back(OpenKey(h(s % _w, s / _w), s));
    bool found = false;
    while (!_open.empty()) {
        std::pop_heap(_open.begin(), _open.end(), std::greater<>{});
        const uint64_t top = _open.back();
        _open.pop_back();
        const auto cur = static_cast<int32_t>(static_cast<uint32_t>(top));
        if (cur == goalIdx) {
            found = true;
            break;
        }
        const float f = FloatOf(static_cast<uint32_t>(top >> 32));
        int x = cur % _w, z = cur / _w;
        const float g = _steps[static_cast<size_t>(cur)].g;
        // A cell reached more cheaply is pushed again and its old entry stays in the heap; that
        // one has a larger f than the present g allows. The margin absorbs rounding.
        if (f - h(x, z) > g + 1e-4f) continue;  // stale entry
        const unsigned moves = _moves[static_cast<size_t>(cur)];
        for (int k = 0; k < 8; ++k) {
            if (!(moves & (1u << k))) continue;
            // Needs no bounds check, as the moves hold only free cells inside the grid.
            const int32_t ni = cur + offset[k];
            float ng = g + (k >= 4 ? 1.41421356f : 1.0f);
            Step& st = _steps[static_cast<size_t>(ni)];
            if (st.stamp == _search && ng >= st.g) continue;
            st = {ng, cur, _search};
            _open.push_back(OpenKey(ng + h(x + kDx[k], z + kDz[k]), ni));
            std::push_heap(_open.begin(), _open.end(), std::greater<>{});
        }
    }
    cells.clear();
    if (!found) return false;
    for (int c = goalIdx; c != -1; c = _steps[static_cast<size_t>(c)].parent) cells.push_back(c);
    std::reverse(cells.begin(), cells.end());
    return true;
}

// Flood fills the walkable cells with the search's own moves, so that two cells share a region
// exactly when a search from one reaches the other.
void NavGrid::LabelRegions() const {
    // The moves out of every cell, worked out once for all searches until an obstacle changes.
    _moves.assign(static_cast<size_t>(_w * _h), 0);
    for (int z = 0; z < _h; ++z)
        for (int x = 0; x < _w; ++x) {
            unsigned m = 0;
            for (int k = 0; k < 8; ++k) {
                if (CellBlocked(x + kDx[k], z + kDz[k])) continue;
                // Both directions of a diagonal test the same two side cells, so every move
                // between free cells can be reversed and regions do not depend on the seed.
                if (k >= 4 && (CellBlocked(x + kDx[k], z) || CellBlocked(x, z + kDz[k]))) continue;
                m |= 1u << k;
            }
            _moves[static_cast<size_t>(Index(x, z))] = static_cast<uint8_t>(m);
        }
    _region.assign(static_cast<size_t>(_w * _h), -1);
    int32_t next = 0;
    for (int32_t seed = 0; seed < _w * _h; ++seed) {
        if (_blocked[static_cast<size_t>(seed)] || _region[static_cast<size_t>(seed)] != -1) continue;
        _region[static_cast<size_t>(seed)] = next;
        _queue.assign(1, seed);
        // The queue grows while it is read, so it is walked by index; a cell is labelled before it
        // is queued and so enters once.
        for (size_t q = 0; q < _queue.size(); ++q) {
            const int32_t cur = _queue[q];
            const int x = cur % _w, z = cur / _w;
            const unsigned moves = _moves[static_cast<size_t>(cur)];
            for (int k = 0; k < 8; ++k) {
                if (!(moves & (1u << k))) continue;
                const int32_t ni = Index(x + kDx[k], z + kDz[k]);
                int32_t& r = _region[static_cast<size_t>(ni)];
                if (r != -1) continue;
                r = next;
                _queue.push_back(ni);
            }
        }
        ++next;
    }
    _regionsKnown = true;
}

}  // namespace platform
