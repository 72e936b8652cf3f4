#pragma once
// The shop stage: the node that holds every facility, clerk, release floor and the avatar.
// Init restores the saved facility data, decides what is open, what can be bought next and what
// stays hidden, starts the open facilities and the clerks, and spawns customers while display
// stands are open. Unlocks go in ReleaseOrderList's order, one floor at a time; the other
// unlockables become available together once the order is done.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/FlagList.h"
#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

class Player;
class ShopReleaseObject;

namespace Util {
class SingleCoroutineManager;
}

class StageBase : public platform::Component {
  public:
    struct References {
        platform::Ref<::Player> Player;
        platform::Ref<platform::Transform> PlayerStartTr;
        platform::Ref<platform::Transform> EntranceTr;  // where customers appear
    };

    static constexpr float StageYaw = 20.0f;
    static constexpr int CustomersPerStand = 3;
    static constexpr float SpawnInterval = 5.0f;
    static constexpr float InterstitialInterval = 60.0f;

    // The stage most recently created; cleared when it goes.
    static inline StageBase* Inst = nullptr;

    StageBase();
    ~StageBase() override;

    // Scene tunables.
    References rf;
    std::vector<platform::Ref<ShopReleaseObject>> ReleaseOrderList;

    // Every other unlockable below the stage, found on the first check.
    std::vector<platform::Ref<ShopReleaseObject>> OtherReleaseObjList;
    // One-time flags over User::Data::ReleaseIDList (the caller saves the record).
    Util::FlagList<int32_t> ReleaseFlagList;

    void Awake() override;
    void OnDestroy() override;
    // The facility document is written here, at most once a frame.
    void LateUpdate() override;

    void Init();
    void ReleaseCheck();
    bool ReleaseCheckAction(ShopReleaseObject* shopObj, bool canRelease);
    void UpdateRelease(ShopReleaseObject* releasedObj);
    void CheckReleaseAction();
    void OnCustomerLeave();
    platform::Co SpownCheck();
    void SpownCustomer();
    platform::Co ShowINT();
    void Build() {}

    int CustomerCount() const { return _cutomerCount; }
    int DisplayStandCount() const { return _displayStandCount; }
    bool IsInitialized() const { return _isInitialized; }

  private:
    std::unique_ptr<Util::SingleCoroutineManager> _cusMgr;
    platform::Coroutine _intRun;  // the minute interstitial timer
    int _cutomerCount = 0;
    int _displayStandCount = 0;
    bool _isOtherListBuilt = false;
    bool _isInitialized = false;
    platform::EventToken _releaseToken = 0, _leaveToken = 0;
    void* _subscribedGame = nullptr;
};
