#pragma once
// The cash register. Customers queue in front of it; while an operator (the avatar or a clerk)
// stands on its operator spot it packs each customer's eggs into a sealed box and adds the
// takings to its cash stack of banknotes, which the avatar collects. The money still in the stack
// is saved with the register's release record, so it waits there across launches.
#include <deque>
#include <memory>
#include <vector>

#include "framework/ActivateCounter.h"
#include "persistence/AssetContainer.h"
#include "platform/Co.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "shop/EndToken.h"
#include "shop/IActivate.h"
#include "shop/IDestClerk.h"
#include "shop/MoneyMountain.h"
#include "shop/ShopReleaseObject.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Util {
class SingleCoroutineManager;
}

class ActivationFloor;
class Customer;

class CashRegister : public ShopReleaseObject, public IActivate, public IDestClerk {
  public:
    struct References {
        platform::Ref<ActivationFloor> _activationFloor;      // operator spot
        platform::Ref<ActivationFloor> _cashActivationFloor;  // cash stack area
        platform::Ref<platform::Transform> BoxPt;             // where boxes appear
        // The box (a CarryItem with the state "present_close"); the catalogue's SealedBox when unset.
        Template SealedBox;
        platform::Ref<platform::Transform> AccountingPoint;  // head of the queue
        platform::Ref<platform::Transform> DirTr;            // approach point; the queue runs toward it
        platform::Ref<platform::Transform> CashPointTr;      // origin of the cash stack
        platform::Ref<platform::Transform> ClerkDestTr;      // where a clerk stands to operate
    };

    CashRegister();
    ~CashRegister() override;

    // Scene tunables.
    References _rf;
    float BoxCloseAnimTime = 1;

    // Banknotes of the stack, in creation order (the bottom one first).
    std::vector<platform::Ref<platform::GameObject>> CashList;
    platform::Vector3 _cashSize{0.6f, 0.2f, 0.3f};

    void Init() override;
    // Restores the saved stack money and rebuilds its banknotes (one per 100, at most ten).
    void LoadItemCount();
    // Hides banknotes from the top as the stack's money is taken.
    void UpdateStackedCashView();
    // len banknotes on top of the stack and value × len money.
    void AddCash(int value, int len);
    void ClearCash();

    // IActivate: operators count; the first switches serving on, the last off.
    bool IsActivating() const override { return _isActivating; }
    void Activate() override;
    void Inactivate() override;

    void AddLine(Customer* cus);
    int LineUpCount() const { return static_cast<int>(_accoutingQueue.size()); }
    platform::Vector3 GetLineUpPos(int id) const;
    // The place of the last customer in the queue.
    platform::Vector3 LineUpPos() const { return GetLineUpPos(LineUpCount() - 1); }
    platform::Vector3 RegisterPos() const;
    platform::Vector3 GetClerkDestPos() override;

    // Serves the queue every ActionInterval until the last operator has left; the sale in
    // progress is always completed.
    platform::Co Accounting();

    // For owners and tests.
    MoneyMountain& Storage() { return _storage; }
    platform::Vector3 Dir() const { return _dir; }
    int CashValueWhenLastAdd() const { return _cashValueWhenLastAdd; }
    int OperatorCount() const { return _activateCounter.Count(); }
    Util::SingleCoroutineManager* CorMgr() const { return _corMgr.get(); }

  private:
    void AddCashView(int len);
    void OnCashTaken(ICarried* item);
    platform::Ref<Customer> PopNextCustomer();
    void ReLine();
    platform::Co Serve(platform::Ref<Customer> cus);

    std::unique_ptr<Util::SingleCoroutineManager> _corMgr;
    platform::Vector3 _dir{0, 0, 1};
    MoneyMountain _storage;
    Util::ActivateCounter _activateCounter;
    bool _isActivating = false;
    std::deque<platform::Ref<Customer>> _accoutingQueue;
    std::shared_ptr<EndToken> _AcountEndToken;
    int _cashValueWhenLastAdd = 1;
    bool _cashSubscribed = false;
};
