#pragma once
// An unlockable shop object: hidden until its turn, a release floor in its place while unpaid,
// shown and started once paid. Its paid amount and saved count live in the facility store.
#include "play/CarryTaskRegisterData.h"
#include "shop/ShopObject.h"
#include "shop/ShopReleaseData.h"

class ShopReleaseObject : public ShopObject {
  public:
    ShopReleaseData ReleaseData;
    // Its place among the stage's unlockables, set by the stage before anything opens.
    int StageOrder = 0;

    // The object starts working; the base does nothing.
    void Init() override {}

    // True at once when released; otherwise reloads the saved record and updates the view.
    bool ReleaseCheck(bool CanRelease);
    // Hides the object, stands a floor in for it, or opens it (calling Init when it was
    // hidden). Returns whether it is now released.
    bool ReleaseViewInit(bool CanRelease);

    // Copies the saved Paid and ItemCount once a record exists.
    void LoadReleaseData();
    // Hands ReleaseData to the facility store; written at the next per-frame check.
    void UpdateFacilityData();
    void SavePaid(int amount);
    void SaveItemCount(int amount);

    // Announce carrying work at this facility to the play's registry, in the stage's order.
    void RegisterCarryStart(CarryTaskRegisterData data);
    void RegisterCarryEnd(CarryTaskRegisterData data);

    bool IsReleased() const { return _isReleased; }
    bool IsDataLoaded() const { return _isDataLoaded; }

  protected:
    bool _isReleased = false;
    bool _isDataLoaded = false;
};
