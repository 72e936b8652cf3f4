/*
 * Advances the state machine by the time elapsed since the last frame.
 */
#include "shop/StageTemplate.h"

#include "platform/Time.h"

void StageTemplate::Update() { StateMachine.Update(platform::Time::deltaTime()); }
