#pragma once
// What changes hands in the shop. The numbers are stored and priced by designers; keep them.
#include <cstdint>
#include <string_view>

#include "platform/EnumTable.h"

enum class ItemID : int32_t {
    undefined = 0,
    Money = 1,  // never a physical item in a storage; see DummyCash
    SealedBox = 2,
    Meat = 100,
    EggGrean = 200,
    EggRed = 201,
};

// The names designers write in stage layouts and tuning tables.
inline constexpr auto ItemIDNames = platform::EnumNames<ItemID>({
    {ItemID::undefined, "undefined"},
    {ItemID::Money, "Money"},
    {ItemID::SealedBox, "SealedBox"},
    {ItemID::Meat, "Meat"},
    {ItemID::EggGrean, "EggGrean"},
    {ItemID::EggRed, "EggRed"},
});

constexpr const char* ToString(ItemID id) { return platform::NameOf(ItemIDNames, id); }

// Reads a name as written by ToString; false for anything else.
constexpr bool TryParseItemID(std::string_view text, ItemID& out) {
    return platform::TryParseName(ItemIDNames, text, out);
}
