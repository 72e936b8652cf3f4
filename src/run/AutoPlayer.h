#pragma once
// A bot that plays the shop the way a person does: it looks at the shop (where the floors are,
// what the stacks hold, who waits at the register) and steers the avatar with one finger, by
// queueing touch events only. It collects the bonus pile, carries meat to the converters and
// eggs to the stands, runs the register while no clerk does, collects the cash and pays into the
// next release floor.
#include <cstdint>
#include <vector>

#include "persistence/ItemID.h"
#include "platform/Math.h"
#include "platform/NavGrid.h"
#include "platform/Ref.h"

class Human;
class ColliderInfo;
namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace run {

class AutoPlayer {
  public:
    enum class Goal { None, Bonus, Pay, Collect, Operate, Take, Give };

    // The avatar's character and the screen the touches are made on.
    AutoPlayer(Human* avatar, int screenWidth, int screenHeight);

    // Decides and queues this frame's touch; call once before every frame.
    void Step();

    Goal CurrentGoal() const { return _goal; }
    int64_t Decisions() const { return _decisions; }

  private:
    struct Area {
        ColliderInfo* info;
        platform::Vector3 pos;
    };
    void Decide();
    bool Steer(platform::Vector3 target);
    void Release();
    bool DoneActing();
    bool Choose(Goal goal, ColliderInfo* area);
    void Scan();

    platform::Ref<Human> _avatar;
    int _w, _h;
    float _radius;  // the stick radius in pixels

    Goal _goal = Goal::None;
    platform::Ref<ColliderInfo> _target;
    std::vector<platform::Vector3> _path;
    size_t _pathIndex = 0;
    bool _touching = false;
    bool _arrived = false;
    platform::Vector2 _stickCentre{};
    platform::Vector2 _finger{};
    double _actStart = 0, _lastProgress = 0;
    int _lastCarried = 0;
    int _lastCoins = 0;
    double _stuckSince = 0;
    double _nextLook = 0;
    platform::Vector3 _lastPos{};
    int64_t _decisions = 0;

    std::vector<platform::Ref<ColliderInfo>> _areas;  // every contact area seen on the last scan
    // The objects that held one at a scan, in creation order, and what tells whether the others
    // made before it still hold none (see Scan).
    std::vector<platform::Ref<platform::GameObject>> _holders;
    const platform::Engine* _holdersOf = nullptr;
    uint64_t _holdersLate = 0, _holdersUpTo = 0;
    // A decision's lists, kept from one to the next: the bot decides every few frames.
    struct Spot {
        ColliderInfo* info;
        ItemID item;
        int count, capacity;
    };
    std::vector<Spot> _sources, _sinks;  // where items are taken, where they are handed in
    platform::NavGrid::Corners _rest;    // a path's corners
};

}  // namespace run
