#pragma once
// Builds the shop stage from its layout: the stage node with every facility, clerk, the bonus
// pile, the avatar and its camera rig, the touch layer and the effect layer, the walkable grid
// of the shop, and the templates the stage creates later (release floors, customers, the
// release effect, carried items). The stage is built but not started: StageBase::Init does that.
#include <memory>

#include "content/StageLayout.h"
#include "platform/NavGrid.h"

class AssetContainer;
class Human;
class Player;
class StageBase;

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace content {

struct ShopScene {
    StageBase* Stage = nullptr;
    Player* Avatar = nullptr;
    Human* AvatarHuman = nullptr;
    platform::GameObject* Root = nullptr;  // the stage's object
};

// Registers every template of the shop in the catalogue (release floor, customer, effect and
// the carried items).
void RegisterShopTemplates(AssetContainer& assets, const StageLayout& layout);

// The walkable grid of the layout turned as the stage is. Obstacles are the walls (with the
// entrance left open) and the facilities' bodies.
std::unique_ptr<platform::NavGrid> BuildNavGrid(const StageLayout& layout);

// Creates the stage objects in the active scene. The catalogue must hold the shop templates.
ShopScene BuildShopScene(const StageLayout& layout);

}  // namespace content
