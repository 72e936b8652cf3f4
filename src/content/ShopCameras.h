#pragma once
// The shop's virtual cameras under the avatar's camera rig root: the play camera that follows
// the avatar from above and behind, and the skin-view camera close in front of it (off until
// the skin view switches it on). Switching one on and the other off blends the view.
#include "platform/render/VirtualCamera.h"

namespace content {

struct ShopScene;

// How far ahead of the avatar (world units up the screen) the play camera looks.
inline constexpr float kPlayLead = 3.0f;

struct ShopCameras {
    platform::VirtualCamera* Play = nullptr;
    platform::VirtualCamera* Skin = nullptr;
};

// aspect: picture width / height. The play camera shows playWidth world units across.
ShopCameras SetUpShopCameras(const ShopScene& scene, float aspect, float playWidth = 10.0f);

}  // namespace content
