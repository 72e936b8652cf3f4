#pragma once
// The shop's virtual cameras under the avatar's camera rig root: the play camera that follows
// the avatar from above and behind, and the skin-view camera close by (off until the skin view
// switches it on), which frames the avatar above the skin view's panel. Switching one on and
// the other off blends the view.
#include "platform/VirtualCamera.h"

namespace content {

struct ShopScene;

// How far ahead of the avatar (world units up the screen) the play camera looks.
inline constexpr float kPlayLead = 3.0f;
// The avatar from its feet to the top of the tallest hat, as the skin camera frames it.
inline constexpr float kSkinFigureHeight = 2.0f;
// The width in world units the game controller's lens shows across the picture, for every camera.
inline constexpr float kArthoWidth = 5.0f;

struct ShopCameras {
    platform::VirtualCamera* Play = nullptr;
    platform::VirtualCamera* Skin = nullptr;
};

// aspect: picture width / height. The play camera shows playWidth world units across.
ShopCameras SetUpShopCameras(const ShopScene& scene, float aspect, float playWidth = 10.0f);

}  // namespace content
