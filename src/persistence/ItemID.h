#pragma once
// What changes hands in the shop. The numbers are stored and priced by designers; keep them.
#include <cstdint>
#include <string_view>

enum class ItemID : int32_t {
    undefined = 0,
    Money = 1,  // never a physical item in a storage; see DummyCash
    SealedBox = 2,
    Meat = 100,
    EggGrean = 200,
    EggRed = 201,
};

constexpr const char* ToString(ItemID id) {
    switch (id) {
        case ItemID::undefined:
            return "undefined";
        case ItemID::Money:
            return "Money";
        case ItemID::SealedBox:
            return "SealedBox";
        case ItemID::Meat:
            return "Meat";
        case ItemID::EggGrean:
            return "EggGrean";
        case ItemID::EggRed:
            return "EggRed";
    }
    return "";
}

// Reads a name as written by ToString; false for anything else.
constexpr bool TryParseItemID(std::string_view text, ItemID& out) {
    for (ItemID id : {ItemID::undefined, ItemID::Money, ItemID::SealedBox, ItemID::Meat, ItemID::EggGrean,
                      ItemID::EggRed}) {
        if (text == ToString(id)) {
            out = id;
            return true;
        }
    }
    return false;
}
