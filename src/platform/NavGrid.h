#pragma once
// The walkable ground of a stage as a grid on the x/z plane. Obstacles (facilities, walls)
// block cells, grown by the agents' radius; paths are found with A* over eight neighbours and
// then straightened to the corners that matter.
#include <cstdint>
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

    bool IsWalkable(Vector3 p) const;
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
    void CellOf(Vector3 p, int& x, int& z) const;
    Vector3 CellCenter(int x, int z, float y) const;
    void Rebuild();
    void Block(Vector2 centerXZ, Vector2 sizeXZ);

    Vector2 _min;
    float _cell;
    float _radius;
    int _w, _h;
    std::vector<uint8_t> _blocked;
    std::vector<Vector2> _obstacleCenters, _obstacleSizes;
    // A* scratch, kept between searches so a search does not allocate.
    mutable std::vector<float> _g;
    mutable std::vector<int32_t> _parent;
    mutable std::vector<uint32_t> _stamp;
    mutable std::vector<std::pair<float, int32_t>> _open;
    mutable std::vector<int32_t> _cells;
    mutable uint32_t _search = 0;
};

}  // namespace platform
