#pragma once
// Walks its object to a destination over the active NavGrid, turning toward where it goes.
// Agents keep apart: where two overlap, the one with the higher avoidance priority value
// steps aside (the lower value wins; equal values share the step).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/NavGrid.h"

namespace platform {

class NavAgent : public Component {
  public:
    // A value that keeping apart reads of every neighbour: it holds them in a compact list of its
    // own beside the agents' places, and takes them again only after an assignment.
    template <typename T>
    class Setting {
      public:
        Setting(T v) : _v(v) {}  // NOLINT: assigned and read as the plain value
        Setting& operator=(T v) {
            _v = v;
            ++s_settingsChanged;
            return *this;
        }
        Setting& operator=(const Setting& o) { return *this = o._v; }
        Setting(const Setting&) = default;
        operator T() const { return _v; }  // NOLINT

      private:
        T _v;
    };

    // What every agent's frame reads comes first, together with the private fields it reads
    // (below), right behind the component: an agent standing still touches one or two cache
    // lines of itself a frame, not four.
    Setting<float> radius = 0.35f;
    Setting<int> avoidancePriority = 50;
    bool updateRotation = true;
    bool isStopped = false;

  private:
    bool _hasPath = false;
    // Where the last keeping apart found nobody to step from, and when (the grid's tick and epoch).
    bool _quiet = false;
    bool _quietApart = false;  // and overlapped nobody at all
    float _quietX = 0, _quietZ = 0;
    uint32_t _quietClock = 0;
    Vector3 _velocity{};
    size_t _listIndex = 0;  // place in All(): neighbours are summed in that order
    uint64_t _quietEpoch = 0;
    size_t _bucket = SIZE_MAX;  // the neighbour grid's bucket it is filed under
    size_t _next = 0;
    NavGrid::Corners _corners;

  public:
    float speed = 3.5f;
    float angularSpeed = 720.0f;  // degrees per second
    float stoppingDistance = 0.0f;

    // Plans a path at once; false when no walkable route reaches the destination.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return _destination; }
    bool hasPath() const { return _hasPath; }
    void ResetPath();
    // Length of the path still to go (0 without a path).
    float remainingDistance() const;
    Vector3 velocity() const { return _velocity; }
    // Moves the agent without walking (and drops its path).
    void Warp(Vector3 position);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static const std::vector<NavAgent*>& All();

  private:
    void Turn(float dt);
    void Separate(float dt);
    [[gnu::noinline]] bool QuietInBuckets(Vector3 pos);
    [[gnu::noinline]] void Push(Vector3 pos, float dt);
    void File();
    void Link(size_t bucket);
    void Unfile();
    static void RefileMoved();
    static void TakeSettings();
    static inline uint64_t s_settingsChanged = 0;

    Vector3 _destination{};
    // The last turn's inputs and the local rotation it left: walking straight, an agent meets
    // the very same ones frame after frame.
    struct TurnKey {
        Vector3 look;
        Quaternion from, parentRotation;
        float maxDegrees;
        bool hasParent;
    };
    TurnKey _turnKey{};
    Quaternion _turnLeft{};
    bool _turnKept = false;
    // The way to look for the last walking direction.
    Vector3 _wantLook{};
    Quaternion _want{};
    bool _wantKept = false;
};

}  // namespace platform
