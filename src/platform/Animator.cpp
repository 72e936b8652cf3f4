/*
 * Keeps one playing state and a list of set triggers; elapsed time is computed from the clock on
 * demand, so no per-frame update is needed.
 */
#include "platform/Animator.h"

#include <algorithm>

#include "platform/Time.h"

namespace platform {

void Animator::Play(std::string_view stateName) {
    _state = std::string(stateName);
    _stateStart = Time::timeAsDouble();
    ++_playCount;
}

void Animator::SetTrigger(std::string_view name) {
    // A name is in the list at most once, so two sets before a consume still count as one.
    if (!IsTriggerSet(name)) _triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    _triggers.erase(std::remove(_triggers.begin(), _triggers.end(), name), _triggers.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

bool Animator::ConsumeTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) return false;
    ResetTrigger(name);
    return true;
}

double Animator::stateElapsed() const { return Time::timeAsDouble() - _stateStart; }

}  // namespace platform
