#pragma once
// Where a queued effect goes: the world layer or one of the two screen layers.
#include "persistence/AssetContainer.h"
#include "platform/Math.h"

enum class EffLayer { World = 0, UI = 1, UIBack = 2 };

struct EffData {
    EffLayer Layer = EffLayer::World;
    Template Eff;
    platform::Vector3 Pos{};  // world position, or the local position on a screen layer
    float DestroyTime = 1;
};
