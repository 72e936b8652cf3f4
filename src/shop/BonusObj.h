#pragma once
// The one-time bonus money pile. Once emptied it never returns (release flag 1000). What is
// left of a half-collected pile is kept in the facility document (record of
// Const::BonusPileFacilityID / Const::BonusPileID, ItemCount = money left), written in the same
// flush as the coins collected from it.
#include <memory>

#include "platform/Ref.h"
#include "shop/IActivate.h"
#include "shop/MoneyMountain.h"
#include "shop/ShopObject.h"

class ActivationFloor;
struct CollisionDetail;

class BonusObj : public ShopObject, public IActivate {
  public:
    static constexpr int ReleaseFlagID = 1000;

    struct References {
        platform::Ref<::ActivationFloor> ActivationFloor;
        // The pile's root, destroyed once the pile is collected (this object when unset).
        platform::Ref<platform::GameObject> BonusObj;
    };

    // Scene tunables.
    References rf;
    int Value = 20;

    void Init() override;
    void Register();

    bool IsActivating() const override { return _isActivating; }
    void Activate() override { _isActivating = true; }
    void Inactivate() override { _isActivating = false; }

    MoneyMountain* Mountain() const { return _mountain.get(); }

  private:
    void OnSupply();
    void Collected();
    void DestroyPile();

    std::unique_ptr<MoneyMountain> _mountain;
    std::shared_ptr<CollisionDetail> _detail;
    bool _isActivating = false;
};
