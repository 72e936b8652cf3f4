#include "platform/NavAgent.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/NavGrid.h"
#include "platform/Time.h"

namespace platform {
namespace {
std::vector<NavAgent*>& Agents() {
    static std::vector<NavAgent*> agents;
    return agents;
}
}  // namespace

const std::vector<NavAgent*>& NavAgent::All() { return Agents(); }

void NavAgent::OnEnable() { Agents().push_back(this); }

void NavAgent::OnDisable() {
    auto& a = Agents();
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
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
        if (updateRotation && _velocity.sqrMagnitude() > 1e-6f) {
            Quaternion want = Quaternion::LookRotation({_velocity.x, 0, _velocity.z});
            transform()->SetRotation(
                Quaternion::RotateTowards(transform()->rotation(), want, angularSpeed * dt));
        }
    }
    Separate(dt);
}

void NavAgent::Separate(float dt) {
    if (dt <= 0) return;
    Vector3 pos = transform()->position();
    Vector3 push{};
    for (NavAgent* other : Agents()) {
        if (other == this) continue;
        if (other->avoidancePriority > avoidancePriority) continue;  // it yields to us
        Vector3 d = pos - other->transform()->position();
        d.y = 0;
        float minDist = radius + other->radius;
        float dist = d.magnitude();
        if (dist >= minDist) continue;
        // Exactly on top of each other: part along a fixed axis so the result is repeatable.
        Vector3 dir = dist > 1e-4f ? d / dist : Vector3{1, 0, 0};
        float share = other->avoidancePriority == avoidancePriority ? 0.5f : 1.0f;
        push += dir * ((minDist - dist) * share);
    }
    if (push.sqrMagnitude() == 0) return;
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
