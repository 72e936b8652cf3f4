#include "run/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/NavGrid.h"
#include "platform/Time.h"
#include "play/Const.h"
#include "play/Game.h"
#include "shop/CashRegister.h"
#include "shop/ColliderInfo.h"
#include "shop/CollisionDetail.h"
#include "shop/Human.h"
#include "shop/ICount.h"
#include "shop/IReceive.h"
#include "shop/ISupply.h"
#include "shop/StorageBase.h"

namespace run {
namespace {

using platform::Vector2;
using platform::Vector3;

constexpr float kArrive = 0.12f;    // close enough to the middle of an area
constexpr float kSlowDown = 1.2f;   // start easing off this far from the goal
constexpr int kCarry = 3;           // what the avatar's hands hold
constexpr float kStickMag = 0.05f;  // the touch layer's drag radius, as a fraction of the width
constexpr float kStepOut = 2.4f;    // farther than any area reaches from its middle

const ICount* CountOf(const ISupply* s) { return dynamic_cast<const ICount*>(s); }
const ICount* CountOf(const IReceive* r) { return dynamic_cast<const ICount*>(r); }

bool IsConverter(ColliderID id) {
    return id == ColliderID::ConverterMeatToEggG || id == ColliderID::ConverterMeatToEggR;
}

float Flat(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

AutoPlayer::AutoPlayer(Human* avatar, int screenWidth, int screenHeight)
    : _avatar(avatar),
      _w(screenWidth),
      _h(screenHeight),
      _radius(kStickMag * static_cast<float>(screenWidth)) {}

void AutoPlayer::Scan() {
    _areas.clear();
    platform::Engine* e = platform::Engine::Current();
    if (!e) return;
    // The objects that hold an area are kept, in creation order: an object made before the last
    // scan that held none can come to hold one only by a component attached to it since, which
    // the engine counts. So only the objects made since are looked at, unless such a component
    // came (or the engine is another, or a frame is under way).
    const bool fromScratch = e != _holdersOf || e->IsInFrame() || e->LateAttaches() != _holdersLate ||
                             e->NextObjectSerial() < _holdersUpTo;
    if (fromScratch) _holders.clear();
    auto note = [this](platform::GameObject* o) {
        if (o->GetComponent<ColliderInfo>()) _holders.emplace_back(o);
    };
    if (fromScratch)
        e->ForEachObject(note);
    else
        e->ForEachObjectSince(_holdersUpTo, note);
    _holdersOf = e;
    _holdersLate = e->LateAttaches();
    _holdersUpTo = e->NextObjectSerial();
    // What the walk over every object finds, in its order; the destroyed drop out.
    size_t kept = 0;
    for (const platform::Ref<platform::GameObject>& ref : _holders) {
        platform::GameObject* o = ref.get();
        if (!o) continue;
        _holders[kept++] = ref;
        if (!o->activeInHierarchy()) continue;
        if (ColliderInfo* ci = o->GetComponent<ColliderInfo>())
            if (ci->Detail && ci->isActiveAndEnabled()) _areas.emplace_back(ci);
    }
    _holders.resize(kept);
}

bool AutoPlayer::Choose(Goal goal, ColliderInfo* area) {
    if (!area) return false;
    _goal = goal;
    _target = area;
    _arrived = false;
    _path.clear();
    _pathIndex = 0;
    Vector3 from = _avatar->transform()->position();
    Vector3 to = area->CenterPos();
    // An area acts on the avatar when it walks in (or stops after walking in): standing in it
    // already, step out first and come back.
    if (Flat(from, to) < kStepOut) {
        Vector3 away{from.x - to.x, 0, from.z - to.z};
        float len = away.magnitude();
        away = len > 0.05f ? away / len : Vector3{0, 0, -1};
        Vector3 out = to + away * kStepOut;
        if (platform::NavGrid* grid = platform::NavGrid::Active(); grid && !grid->IsWalkable(out))
            out = to - away * kStepOut;
        _path.push_back(out);
        from = out;
    }
    auto& rest = _rest;
    rest.clear();
    if (platform::NavGrid* grid = platform::NavGrid::Active()) grid->FindPath(from, to, rest);
    _path.insert(_path.end(), rest.begin(), rest.end());
    // The last leg always goes to the middle of the area itself.
    if (!_path.empty() && Flat(_path.back(), to) > 1e-3f) _path.push_back(to);
    if (_path.empty()) _path.push_back(to);
    _stuckSince = platform::Time::timeAsDouble();
    _lastPos = from;
    ++_decisions;
    return true;
}

void AutoPlayer::Decide() {
    Human* me = _avatar.get();
    Scan();
    const int coins = static_cast<int>(Const::Coin.Value);
    const int carried = me->Storage ? me->Storage->Count() : 0;
    const ItemID holding = carried > 0 ? me->CarryItemID : ItemID::undefined;
    CashRegister* reg = Game::Inst()->CashRegister.get();
    const Vector3 at = me->transform()->position();

    ColliderInfo *bonus = nullptr, *pay = nullptr, *cash = nullptr, *op = nullptr;
    int payRemaining = 0, cashValue = 0;
    auto& sources = _sources;
    auto& sinks = _sinks;
    sources.clear();
    sinks.clear();
    for (auto& ref : _areas) {
        ColliderInfo* ci = ref.get();
        if (!ci) continue;
        const CollisionDetail& d = *ci->Detail;
        if (d.ID == ColliderID::Item && d.Supplier) {
            bonus = ci;
        } else if (d.ID == ColliderID::ReleaseFloor && d.Receiver) {
            const ICount* c = CountOf(d.Receiver);
            int rem = c ? c->Capacity() : 0;
            if (rem > 0 && (!pay || rem < payRemaining)) pay = ci, payRemaining = rem;
        } else if (d.ID == ColliderID::CashRegister) {
            if (d.TreatedItemID == ItemID::Money && d.Supplier) {
                cash = ci;
                const ICount* c = CountOf(d.Supplier);
                cashValue = c ? c->Count() : 0;
            } else if (d.TreatedItemID == ItemID::undefined) {
                op = ci;
            }
        } else if (d.ID == ColliderID::Generator || IsConverter(d.ID) || d.ID == ColliderID::DisplayStand) {
            if (d.Supplier && d.ID != ColliderID::DisplayStand) {
                const ICount* c = CountOf(d.Supplier);
                sources.push_back({ci, d.TreatedItemID, c ? c->Count() : 0, c ? c->Capacity() : 0});
            }
            if (d.Receiver) {
                const ICount* c = CountOf(d.Receiver);
                sinks.push_back({ci, d.TreatedItemID, c ? c->Count() : 0, c ? c->Capacity() : 0});
            }
        }
    }
    auto nearest = [&](std::vector<Spot>& list, auto pred) -> Spot* {
        Spot* best = nullptr;
        float bestScore = 1e9f;
        const bool toSinks = &list == &sinks;
        for (Spot& s : list) {
            if (!pred(s)) continue;
            // Emptier sinks and fuller sources first; distance breaks near-ties. (Room plus count
            // is the same for every storage of a size, so it would leave only the distance.)
            float score = Flat(at, s.info->CenterPos()) * 0.2f - static_cast<float>(toSinks ? s.capacity : s.count);
            if (score < bestScore) bestScore = score, best = &s;
        }
        return best;
    };
    auto sinkFor = [&](ItemID item, int minCapacity) {
        return nearest(sinks, [&](const Spot& s) { return s.item == item && s.capacity >= minCapacity; });
    };
    auto sourceOf = [&](ItemID item) {
        return nearest(sources, [&](const Spot& s) { return s.item == item && s.count > 0; });
    };

    const int queue = reg ? reg->LineUpCount() : 0;
    const bool registerStaffed = reg && reg->IsActivating();

    if (bonus && carried == 0 && Choose(Goal::Bonus, bonus)) return;
    if (pay && coins > 0 && (coins >= payRemaining || coins >= 30) && Choose(Goal::Pay, pay)) return;
    if (op && queue > 0 && !registerStaffed && Choose(Goal::Operate, op)) return;
    if (cash && cashValue >= 15 && Choose(Goal::Collect, cash)) return;

    if (carried > 0) {
        if (carried < kCarry) {
            // Top up the load while the source still has some.
            for (Spot& s : sources)
                if (s.item == holding && s.count > 0 && Flat(at, s.info->CenterPos()) < 0.6f &&
                    Choose(Goal::Take, s.info))
                    return;
        }
        if (Spot* s = sinkFor(holding, 1)) {
            Choose(Goal::Give, s->info);
            return;
        }
    } else {
        // Eggs for a stand that has room, from an output that has some.
        for (ItemID egg : {ItemID::EggGrean, ItemID::EggRed}) {
            Spot* stand = sinkFor(egg, 2);
            Spot* src = stand ? sourceOf(egg) : nullptr;
            if (stand && src && (src->count >= 2 || stand->count < 3) && Choose(Goal::Take, src->info))
                return;
        }
        // Meat for a converter with room.
        if (sinkFor(ItemID::Meat, kCarry))
            if (Spot* src = sourceOf(ItemID::Meat); src && Choose(Goal::Take, src->info)) return;
    }
    if (cash && cashValue > 0 && Choose(Goal::Collect, cash)) return;
    _goal = Goal::None;
    _target = nullptr;
}

bool AutoPlayer::Steer(Vector3 target) {
    Human* me = _avatar.get();
    Vector3 pos = me->transform()->position();
    Vector3 d{target.x - pos.x, 0, target.z - pos.z};
    float dist = d.magnitude();
    const bool last = _pathIndex + 1 >= _path.size();
    if (dist < (last ? kArrive : 0.35f)) return true;
    Vector2 centre{static_cast<float>(_w) * 0.5f, static_cast<float>(_h) * 0.5f};
    if (!_touching) {
        _touching = true;
        _stickCentre = centre;
        _finger = centre;
        platform::Input::QueuePointer(platform::TouchPhase::Began, centre);
        return false;
    }
    float k = last ? std::clamp(dist / kSlowDown, 0.1f, 1.0f) : 1.0f;
    // Screen right is world +x and screen up is world +z; the pointer's origin is bottom-left.
    Vector2 dir{d.x / dist, d.z / dist};
    _finger = {_stickCentre.x + dir.x * _radius * k, _stickCentre.y + dir.y * _radius * k};
    platform::Input::QueuePointer(platform::TouchPhase::Moved, _finger);
    return false;
}

void AutoPlayer::Release() {
    if (!_touching) return;
    _touching = false;
    platform::Input::QueuePointer(platform::TouchPhase::Ended, _finger);
}

bool AutoPlayer::DoneActing() {
    Human* me = _avatar.get();
    const double now = platform::Time::timeAsDouble();
    ColliderInfo* area = _target.get();
    if (!area || !area->Detail || !area->gameObject()->activeInHierarchy()) return true;
    const CollisionDetail& d = *area->Detail;
    const int carried = me->Storage ? me->Storage->Count() : 0;
    const int coins = static_cast<int>(Const::Coin.Value);
    if (carried != _lastCarried || coins != _lastCoins) _lastProgress = now;
    _lastCarried = carried;
    _lastCoins = coins;
    const double idle = now - _lastProgress, busy = now - _actStart;
    switch (_goal) {
        case Goal::Bonus:
        case Goal::Collect: {
            const ICount* c = CountOf(d.Supplier);
            return !c || c->Count() <= 0 || idle > 1.0 || busy > 4.0;
        }
        case Goal::Pay: {
            const ICount* c = CountOf(d.Receiver);
            return !c || c->Capacity() <= 0 || coins <= 0 || idle > 0.6 || busy > 4.0;
        }
        case Goal::Operate: {
            CashRegister* reg = Game::Inst()->CashRegister.get();
            if (!reg) return true;
            // Stay while anyone queues; a clerk taking over the spot frees the avatar.
            if (reg->OperatorCount() >= 2) return true;
            return (reg->LineUpCount() == 0 && busy > 1.0) || busy > 45.0;
        }
        case Goal::Take:
            return carried >= kCarry || idle > 1.3 || busy > 6.0;
        case Goal::Give:
            return carried == 0 || idle > 1.3 || busy > 6.0;
        case Goal::None:
            return true;
    }
    return true;
}

void AutoPlayer::Step() {
    Human* me = _avatar.get();
    if (!me || !me->Storage) return;
    const double now = platform::Time::timeAsDouble();
    if (_goal == Goal::None) {
        if (now < _nextLook) return;
        Decide();
        if (_goal == Goal::None) {
            _nextLook = now + 0.25;  // nothing to do: look again in a moment
            return;
        }
    }
    if (!_arrived) {
        if (!_target) {
            Release();
            _goal = Goal::None;
            return;
        }
        Vector3 pos = me->transform()->position();
        if (Flat(pos, _lastPos) > 0.05f) {
            _lastPos = pos;
            _stuckSince = now;
        } else if (_touching && now - _stuckSince > 3.0) {
            Release();  // walked into something: think again
            _goal = Goal::None;
            return;
        }
        while (_pathIndex < _path.size() && Steer(_path[_pathIndex])) {
            if (_pathIndex + 1 >= _path.size()) {
                // Lifting the finger stops the avatar and makes it act on the areas it stands in.
                _arrived = true;
                Release();
                _actStart = _lastProgress = now;
                _lastCarried = me->Storage->Count();
                _lastCoins = static_cast<int>(Const::Coin.Value);
                return;
            }
            ++_pathIndex;
        }
        return;
    }
    if (DoneActing()) {
        _goal = Goal::None;
        _target = nullptr;
    }
}

}  // namespace run
