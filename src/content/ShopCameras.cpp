#include "content/ShopCameras.h"

#include "content/ShopScene.h"
#include "platform/GameObject.h"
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
    out.Skin->FollowOffset = {0, 2.4f, -5.0f};
    out.Skin->LookAtOffset = {0, 0.9f, 0};
    out.Skin->Damping = 0;
    out.Skin->Lens.Orthographic = true;
    out.Skin->Lens.OrthographicSize = 1.6f;
    return out;
}

}  // namespace content
