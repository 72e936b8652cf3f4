#pragma once
// A shop customer: it picks an egg kind and a count, walks to that kind's display stand, takes
// the eggs, queues at the cash register until it has been served, and walks back out.
//
// The customer's object carries its Human (and the Human's navigation agent), so turning the
// customer turns the walking character. Its balloon sits on an object of its own: hiding the
// balloon switches that object off.
#include <memory>
#include <vector>

#include "persistence/ItemID.h"
#include "platform/Co.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "shop/EndToken.h"
#include "shop/ShopObject.h"

class ColliderInfo;
class CustomerStorage;
class Human;
class ICarried;

class Customer : public ShopObject {
  public:
    struct References {
        platform::Ref<::Human>
            Human;  // the walking character; its balloon is used when the customer has none
    };

    Customer();
    ~Customer() override;

    // Scene tunables.
    References rf;
    float MoveSpeed = 3.5f;

    ItemID BuyItemID = ItemID::undefined;
    int BuyItemCount = 1;  // 1 to 3
    // Ended by the register once this customer has been served.
    EndToken AccountEndToken;

    // The kinds customers buy, in the order candidates are listed.
    static inline std::vector<ItemID> _buyItemList{ItemID::EggGrean, ItemID::EggRed};
    // At most this many customers head for one stand at a time.
    static constexpr int MaxCustomersPerStand = 3;

    platform::Vector3 _entrancePos{};
    platform::Vector3 _buyDestination{};

    void Start() override;

    // Chooses the kind and the count. False (and nothing changed) when no stand can take
    // another customer; Buy() then asks again until one can.
    bool InitBuyInfo();
    platform::Vector3 GetSalesFloorPos() const;
    void AddDestCount(int count);
    using ShopObject::UpdateBalloon;
    // The number still missing.
    void UpdateBalloon();
    // The icon of the wanted kind and the number.
    void UpdateBalloon(int capacity);
    void OnReceive(ICarried* item);
    void OnSupply(ICarried* item);
    void OnEnter(ColliderInfo* info) {}
    void OnExit() {}

    platform::Co Buy();

    const std::shared_ptr<CustomerStorage>& Storage() const { return _storage; }

  private:
    void WalkTo(platform::Vector3 pos);
    float RemainingDistance() const;
    bool IsAtBuyStand() const;
    // The take from the stand is running or waiting (it ends when the customer leaves the floor).
    bool Taking() const;
    // The stand's floor has been entered again since the last take began there.
    bool BackOnBuyStand() const;

    std::shared_ptr<CustomerStorage> _storage;
    // The basket's count as its events tell it: the take's wait asks it every frame, and the
    // basket itself lies elsewhere in memory.
    int _inBasket = 0;
    bool _hasBuyInfo = false;
};
