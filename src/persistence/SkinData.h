#pragma once
// One skin of the avatar: its texts for the skin view and how the avatar looks in it. Listed in
// skin-number order in the parameter asset; a skin that names no colours wears the shop's own.
#include <cstdint>
#include <string>

#include "platform/EnumTable.h"

struct SkinData {
    enum class Hat : uint8_t { None = 0, Cap, Straw, Chef, Hood, Beanie, Crown };
    static constexpr auto HatNames = platform::EnumNames<Hat>({
        {Hat::None, "None"},
        {Hat::Cap, "Cap"},
        {Hat::Straw, "Straw"},
        {Hat::Chef, "Chef"},
        {Hat::Hood, "Hood"},
        {Hat::Beanie, "Beanie"},
        {Hat::Crown, "Crown"},
    });

    std::string Name;
    std::string Discription;  // shown as the selected skin's description
    // Colours as 0xRRGGBB.
    uint32_t Shirt = 0x3b82f6;
    uint32_t Trousers = 0x1e3a8a;
    uint32_t HatColor = 0xf43f5e;
    Hat HatStyle = Hat::Cap;
};
