#pragma once
// The walkable ground of a stage as a grid on the x/z plane. Obstacles (facilities, walls)
// block cells, grown by the agents' radius; paths are found with A* over eight neighbours and
// then straightened to the corners that matter.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/BlockPool.h"
#include "platform/Math.h"

namespace platform {

class NavGrid {
  public:
    // Pooled: every customer made during play finds its own path.
    using Corners = std::vector<Vector3, PoolAllocator<Vector3>>;

    NavGrid(Vector2 minXZ, Vector2 maxXZ, float cellSize, float agentRadius);

    // The grid that agents walk on; none means they walk in straight lines.
    static NavGrid* Active();
    static void SetActive(NavGrid* grid);

    // An axis-aligned box on the ground (centre and full size in x and z).
    void AddObstacle(Vector2 centerXZ, Vector2 sizeXZ);
    void ClearObstacles();

    // Asked by every agent every frame: inline.
    bool IsWalkable(Vector3 p) const {
        int x, z;
        CellOf(p, x, z);
        return !CellBlocked(x, z);
    }
    // The closest walkable point (the point itself when it is walkable).
    Vector3 NearestWalkable(Vector3 p) const;
    // Corners from `from` (excluded) to `to` (last). False when no walkable route exists.
    bool FindPath(Vector3 from, Vector3 to, Corners& corners) const;
    bool LineWalkable(Vector3 a, Vector3 b) const;

    int width() const { return _w; }
    int height() const { return _h; }
    float cellSize() const { return _cell; }
    bool CellBlocked(int x, int z) const { return !InGrid(x, z) || _blocked[Index(x, z)] != 0; }

  private:
    bool InGrid(int x, int z) const { return x >= 0 && z >= 0 && x < _w && z < _h; }
    int Index(int x, int z) const { return z * _w + x; }
    void CellOf(Vector3 p, int& x, int& z) const {
        x = static_cast<int>(std::floor((p.x - _min.x) / _cell));
        z = static_cast<int>(std::floor((p.z - _min.y) / _cell));
    }
    Vector3 CellCenter(int x, int z, float y) const;
    void Rebuild();
    void Block(Vector2 centerXZ, Vector2 sizeXZ);
    void ObstaclesChanged();
    // The cells from start to goal (both included) by A*, empty when the goal cannot be reached.
    // Read it before the next call: the kept cells may move.
    std::span<const int32_t> CellPath(int32_t start, int32_t goal) const;
    void ForgetPaths() const;
    bool Search(int32_t start, int32_t goal, std::vector<int32_t>& cells) const;
    void LabelRegions() const;

    Vector2 _min;
    float _cell;
    float _radius;
    int _w, _h;
    std::vector<uint8_t> _blocked;
    std::vector<Vector2> _obstacleCenters, _obstacleSizes;
    // A* scratch, kept between searches so a search does not allocate.
    struct Step {
        float g;
        int32_t parent;
        uint32_t stamp;  // the search that set it
    };
    mutable std::vector<Step> _steps;
    mutable std::vector<uint64_t> _open;
    mutable std::vector<uint8_t> _moves;  // per cell, a bit for each of the eight moves allowed
    mutable uint32_t _search = 0;
    // Agents ask for the same routes again and again (a stand, the register, the door, a clerk's
    // points from where it stood), and a search depends on nothing but its two cells and the
    // blocked cells: its cells are kept by the pair until an obstacle changes. A big shop has
    // thousands of pairs, so the table grows (open addressing, at most half full) and the cells
    // share one list; past a bound it is emptied and fills again.
    struct KeptPath {
        int32_t start = -1, goal = -1;
        uint32_t offset = 0, count = 0;  // in _keptCells
    };
    mutable std::vector<KeptPath> _kept;
    mutable size_t _keptCount = 0;
    mutable std::vector<int32_t> _keptCells;
    mutable std::vector<int32_t> _found;
    // Walkable cells joined by the moves a search may make share a region number, so a search
    // that cannot reach its goal (it would visit every cell it can reach first) is never run.
    mutable std::vector<int32_t> _region;
    mutable std::vector<int32_t> _queue;
    mutable bool _regionsKnown = false;
};

}  // namespace platform
