/*
 * Answers clock reads from one shared state, reached through a pointer that begins at a built-in
 * default, so reads work before an engine installs its own.
 */
#include "platform/Time.h"

namespace platform {
namespace {
TimeState g_default;
TimeState* g_state = &g_default;
}  // namespace

TimeState& Time::State() { return *g_state; }
// The state is borrowed, not copied: it must outlive its use here, and installing null goes back
// to the default.
void Time::Install(TimeState* state) { g_state = state ? state : &g_default; }

float Time::deltaTime() { return g_state->inFixedStep ? g_state->fixedDeltaTime : g_state->deltaTime; }
float Time::unscaledDeltaTime() { return g_state->unscaledDeltaTime; }
float Time::time() { return static_cast<float>(g_state->time); }
double Time::timeAsDouble() { return g_state->time; }
float Time::unscaledTime() { return static_cast<float>(g_state->unscaledTime); }
double Time::unscaledTimeAsDouble() { return g_state->unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(g_state->realtimeSinceStartup); }
double Time::realtimeSinceStartupAsDouble() { return g_state->realtimeSinceStartup; }
float Time::fixedDeltaTime() { return g_state->fixedDeltaTime; }
float Time::maximumDeltaTime() { return g_state->maximumDeltaTime; }
float Time::timeScale() { return g_state->timeScale; }
// A negative scale is held at 0, so -1 stops scaled time instead of reversing it.
void Time::setTimeScale(float scale) { g_state->timeScale = scale < 0 ? 0 : scale; }
int64_t Time::frameCount() { return g_state->frameCount; }

}  // namespace platform
