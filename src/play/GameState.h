#pragma once
// The game scene's states. The numbers are the enumeration's own values.
#include <cstdint>

#include "platform/EnumTable.h"

enum class GameState : int32_t { Start = 0, Title = 1, Skin = 2, Play = 3, Result = 4, Reset = 5, End = 6 };
inline constexpr auto GameStateNames = platform::EnumNames<GameState>({
    {GameState::Start, "Start"},
    {GameState::Title, "Title"},
    {GameState::Skin, "Skin"},
    {GameState::Play, "Play"},
    {GameState::Result, "Result"},
    {GameState::Reset, "Reset"},
    {GameState::End, "End"},
});

const char* ToString(GameState state);
