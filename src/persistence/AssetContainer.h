#pragma once
// The template catalogue: named factories that build fresh object trees. "Create a copy of the
// template" means calling one with the parent the copy goes under. Each content file registers
// its templates here at start-up; readers look them up by role.
#include <functional>
#include <string>
#include <vector>

#include "framework/SDic.h"
#include "persistence/ItemID.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

// A template: builds a fresh tree under `parent` (null: a scene root) and returns its root.
using Template = std::function<platform::GameObject*(platform::Transform* parent)>;

enum class UIList;  // screen keys, defined with the screen registry

class AssetContainer {
public:
    struct SpriteData {
        Util::SDic<ItemID, std::string> IconDic;  // icon names shown in request balloons
    };
    struct EffectData {
        Template LevelUp, Goal, ReleaseShopObj;
    };
    struct PrefabData {
        Template ReleaseFloor, Money, Customer, Clerk;
        Util::SDic<ItemID, Template> CarryItemDic;
    };

    static inline AssetContainer* Inst = nullptr;

    std::vector<Template> StageList;
    Template SelectModeTimeAttackStage;
    SpriteData Sprite;
    EffectData Effect;
    PrefabData Prefab;

    // Calls a template when it is set; logs and returns null otherwise.
    static platform::GameObject* Create(const Template& t, platform::Transform* parent, const char* role);
};
