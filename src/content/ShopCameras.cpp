#include "content/ShopCameras.h"

#include "content/ScreenTemplates.h"
#include "content/ShopScene.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "shop/Human.h"
#include "shop/Player.h"

namespace content {

ShopCameras SetUpShopCameras(const ShopScene& scene, float aspect, float playWidth) {
    ShopCameras out;
    Player* player = scene.Avatar;
    platform::Transform* root = player ? player->CameraRootTr.get() : nullptr;
    platform::Transform* avatar = scene.AvatarHuman ? scene.AvatarHuman->transform() : nullptr;
    if (!root || !avatar) return out;
    // The stage builder's camera node tells where the play camera sits relative to the avatar.
    platform::Vector3 offset{0, 14, -14};
    if (platform::Transform* cam = root->Find("Camera")) offset = cam->localPosition();

    platform::GameObject* play = platform::GameObject::Create("PlayCamera", root);
    out.Play = play->AddComponent<platform::VirtualCamera>();
    out.Play->Follow = avatar;
    out.Play->LookAt = avatar;
    // It looks at a point ahead of the avatar (up the screen), so the avatar stands below the
    // picture's centre and the player sees what lies ahead, clear of the heads-up rows.
    out.Play->FollowOffset = offset + platform::Vector3{0, 0, kPlayLead};
    out.Play->LookAtOffset = {0, 0.5f, kPlayLead};
    out.Play->Damping = 0.3f;
    out.Play->Lens.Orthographic = true;
    out.Play->Lens.OrthographicSize = playWidth / 2 / aspect;
    out.Play->Snap();

    platform::GameObject* skin = platform::GameObject::Create("SkinCamera", root);
    skin->SetActive(false);
    out.Skin = skin->AddComponent<platform::VirtualCamera>();
    out.Skin->Follow = avatar;
    out.Skin->LookAt = avatar;
    out.Skin->Damping = 0;
    out.Skin->Lens.Orthographic = true;
    // The avatar stands in the middle of the band between the coin counter's row and the skin
    // view's panel: the camera is moved down the picture by as much. The game controller gives
    // every camera the same lens, kArthoWidth world units across.
    const float a = aspect > 0 ? aspect : 9.0f / 16.0f;
    const float canvasH = platform::ui::Canvas::kReferenceWidth / a;
    out.Skin->Lens.OrthographicSize = kArthoWidth / a;
    const float worldPerUnit = out.Skin->Lens.OrthographicSize / (canvasH / 2);
    const float bandLow = ScreenTemplates::kSkinPanelTop, bandHigh = canvasH - ScreenTemplates::kHudRow;
    const float lift = ((bandLow + bandHigh) / 2 - canvasH / 2) * worldPerUnit;
    const platform::Vector3 eye{0, 2.4f, -5.0f}, look{0, kSkinFigureHeight / 2, 0};
    const platform::Vector3 up = platform::Vector3::Cross(look - eye, {1, 0, 0}).normalized();
    out.Skin->FollowOffset = eye - up * lift;
    out.Skin->LookAtOffset = look - up * lift;
    return out;
}

}  // namespace content
