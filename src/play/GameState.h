#pragma once
// The game scene's states. The numbers are the enumeration's own values.
#include <cstdint>

enum class GameState : int32_t { Start = 0, Title = 1, Skin = 2, Play = 3, Result = 4, Reset = 5, End = 6 };

const char* ToString(GameState state);
