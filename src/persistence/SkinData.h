#pragma once
// One skin's texts for the skin view, listed in skin-number order in the parameter asset.
#include <string>

struct SkinData {
    std::string Name;
    std::string Discription;  // shown as the selected skin's description
};
