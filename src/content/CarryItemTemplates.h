#pragma once
// The carried items (meat, green and red eggs, the sealed box) and the banknote visual, as
// templates in the catalogue.
class AssetContainer;

// Fills Prefab.CarryItemDic (one entry per carried item) and Prefab.Money.
void RegisterCarryItemTemplates(AssetContainer& assets);
