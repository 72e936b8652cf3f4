#pragma once
// A walking character: the avatar, a clerk or a customer. It keeps track of the contact areas it
// stands in and turns them into queued hand-over actions (take, give, pay, collect) that repeat
// until they can do nothing more or the character leaves an area. Items and money run in two
// separate queues, so money work never waits behind item work.
//
// The character's object needs a kinematic Rigidbody and a collider so that the contact world
// reports the areas (trigger colliders with a ColliderInfo) it walks into.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/AssetContainer.h"
#include "persistence/ItemID.h"
#include "platform/BlockPool.h"
#include "platform/Co.h"
#include "platform/EnumTable.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "play/ColliderID.h"
#include "shop/ShopObject.h"

namespace platform {
class Animator;
class Collider;
class GameObject;
class NavAgent;
class Transform;
}  // namespace platform

namespace Util {
class SingleCoroutineManager;
}

class ColliderInfo;
class IPassAction;
class StorageBase;
struct CollisionDetail;
struct EndToken;

class Human : public ShopObject {
  public:
    enum class Anim { idle = 0, run = 1, glad = 2 };
    // The animator states they play ("hold_" in front while carrying).
    static constexpr auto AnimNames = platform::EnumNames<Anim>({
        {Anim::idle, "idle"},
        {Anim::run, "run"},
        {Anim::glad, "glad"},
    });

    struct References {
        platform::Ref<platform::Transform> ModelRoot;  // the visual model, turned by the avatar
        Template DestinationMarker;                    // optional debugging aid
        platform::Ref<platform::GameObject> Marker;    // made from DestinationMarker by Init
        platform::Ref<platform::Animator> Animator;
        platform::Ref<platform::Transform> MoneyPosTr;  // where money flies to and from
    };

    Human();
    ~Human() override;

    // Scene tunables.
    platform::Ref<platform::NavAgent> Agent;
    platform::Ref<platform::Transform> _stackPosTr;
    References rf;

    // Set by the owner.
    std::shared_ptr<StorageBase> Storage;
    ColliderID Iam = ColliderID::undefined;
    ItemID CarryItemID = ItemID::undefined;
    bool IsManipulateMove = false;

  private:
    // What Update reads, beside the storage and the animator's handle: one cache line for a
    // frame that meets every character once.
    bool _hasPrevPos = false;
    platform::Vector3 _prevPos{};

  public:
    // The identities that switch floors on and off.
    std::vector<ColliderID, platform::PoolAllocator<ColliderID>> ClerkIDList{ColliderID::Player,
                                                                             ColliderID::Clerk};

    platform::Event<ColliderInfo*> OnTriEnter;
    platform::Event<> OnTriExit;

    // Creates both action queues and the destination marker when a marker template is set.
    void Init() override;
    bool IsInitialized() const { return Storage != nullptr; }
    bool IsClerk() const;

    // Un-stops the agent and gives it the destination; false when no route reaches it.
    bool SetDestination(platform::Vector3 pos);
    void StopMove();
    void SetStorage(std::shared_ptr<StorageBase> strage) { Storage = std::move(strage); }
    void AddListenner(std::function<void(ColliderInfo*)> onTriEnter, std::function<void()> onTriExit);
    // "idle", "run" or "glad", prefixed "hold_" while the storage holds an item.
    void PlayAnim(Anim key);

    // Acts on every area entered since the last check and not left since, then forgets them.
    void CheckCarryAction();
    void CheckCarryAction(ColliderInfo* info);

    void Update() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
    void OnDestroy() override;

    // For owners and tests.
    Util::SingleCoroutineManager* ItemQueue() const { return _corMgr.get(); }
    Util::SingleCoroutineManager* MoneyQueue() const { return _moneyCorMgr.get(); }
    using AreaList =
        std::vector<platform::Ref<ColliderInfo>, platform::PoolAllocator<platform::Ref<ColliderInfo>>>;
    const AreaList& ColInfoList() const { return _colInfoList; }
    size_t TokenCount() const { return _tokenList.size(); }

    // The timed run behind every queued action.
    static platform::Co PassAction(std::shared_ptr<EndToken> token, std::shared_ptr<IPassAction> pa);

    // Snapshot fields read by the actions.
    std::shared_ptr<CollisionDetail> _dtl;
    platform::Ref<ColliderInfo> _info;

  private:
    void QueueAction(Util::SingleCoroutineManager& queue, std::shared_ptr<IPassAction> action);
    void OnAreaEnter(ColliderInfo* info);
    void OnAreaExit(ColliderInfo* info);

    std::unique_ptr<Util::SingleCoroutineManager> _corMgr;
    std::unique_ptr<Util::SingleCoroutineManager> _moneyCorMgr;
    AreaList _colInfoList;
    AreaList _checkList;  // storage kept for CheckCarryAction's copy of the areas
    std::vector<std::shared_ptr<EndToken>, platform::PoolAllocator<std::shared_ptr<EndToken>>> _tokenList;
};
