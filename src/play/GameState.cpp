/*
 * Gives a game state's printable name by lookup in the GameStateNames table.
 */
#include "play/GameState.h"

const char* ToString(GameState state) { return platform::NameOf(GameStateNames, state); }
