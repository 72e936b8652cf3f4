#pragma once
// The game's sound effects, made by the game itself: each effect is a short recipe of tones,
// glides and filtered noise rendered by the synthesiser into a clip, once per process, when the
// boot first asks for them. Nothing is recorded or shipped.
//
// Levels are set so that an effect at its base volume peaks where its kind should sit (a tick
// well under a chime, a chime under a fanfare), and a few of them sounding together stay under the
// mixer's limiter.
#include <vector>

#include "platform/AudioBackend.h"
#include "sound/AudioManager.h"

class SoundManager;

namespace SoundEffects {

// Every effect with a clip, in SE order.
const std::vector<SE>& List();
// The effect's clip, rendered on first use and kept for the process; null for an SE without one.
// While the run is not heard (SetHeard(false)) the clip has its length and no samples: players
// behave the same, nothing is synthesised.
platform::AudioClipPtr Clip(SE se);
// Whether anyone hears this process's sound: a headless run without a WAV file to mix into does
// not. Heard by default.
void SetHeard(bool heard);
bool Heard();
// Renders the effect afresh (benchmarks, tests); null for an SE without one.
platform::AudioClipPtr Render(SE se);
// Registers every clip in the sound service's run-long registry under its effect path
// (AudioManager::CreateSEPath), where AudioManager::Init finds them.
void RegisterAll(SoundManager& sound);

}  // namespace SoundEffects
