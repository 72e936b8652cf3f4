#pragma once
// A stored value the game cannot read is player progress it must not write over. Before anything
// replaces it, its text is kept under a key of its own, "<key>.damaged.<n>", where n is the first
// number from 1 not yet taken: a second damage of the same key never overwrites the first copy,
// and the name does not depend on the clock, so headless runs stay repeatable. The copy is
// flushed at once (a text already kept under one of the key's aside keys is not copied again),
// the damage is logged as an error and the player is told by the system message.
#include <string>
#include <string_view>

struct DamagedRecord {
    static constexpr const char* AsideInfix = ".damaged.";
    // What the player reads; the details go to the log.
    static constexpr const char* PlayerMessage =
        "Part of your save could not be read. A copy of it was kept.";
    static constexpr float MessageSeconds = 6.0f;  // the loading cover hides the first seconds

    // "<key>.damaged.<n>".
    static std::string AsideKey(std::string_view key, int n);
    // Keeps text aside under the first free aside key of key (unless an aside key of key holds
    // it already), flushes, logs "<key> <why>; kept as <aside key>" and shows the player message.
    // Returns the aside key that holds the text.
    static std::string KeepAside(std::string_view key, std::string_view text, std::string_view why);
};
