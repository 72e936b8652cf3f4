#include "shop/Human.h"

#include <algorithm>

#include "framework/SingleCoroutineManager.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/NavAgent.h"
#include "platform/Transform.h"
#include "shop/ActivationFloor.h"
#include "shop/ColliderInfo.h"
#include "shop/CollisionDetail.h"
#include "shop/EndToken.h"
#include "shop/GetMoneyAction.h"
#include "shop/GetObjAction.h"
#include "shop/IPassAction.h"
#include "shop/PassAction.h"
#include "shop/PayMoneyAction.h"
#include "shop/StorageBase.h"

// Both are defined here because the unique_ptr members need SingleCoroutineManager to be a
// complete type, and the header only forward-declares it.
Human::Human() = default;
Human::~Human() = default;

void Human::Init() {
    // Existing queues are kept, so calling Init again, as CheckCarryAction does when a queue is
    // absent, leaves actions already queued untouched.
    if (!_corMgr) _corMgr = std::make_unique<Util::SingleCoroutineManager>(this);
    if (!_moneyCorMgr) _moneyCorMgr = std::make_unique<Util::SingleCoroutineManager>(this);
    if (rf.DestinationMarker && !rf.Marker) rf.Marker = rf.DestinationMarker(nullptr);
}

bool Human::IsClerk() const {
    return std::find(ClerkIDList.begin(), ClerkIDList.end(), Iam) != ClerkIDList.end();
}

bool Human::SetDestination(platform::Vector3 pos) {
    platform::NavAgent* agent = Agent.get();
    if (!agent) return false;
    agent->isStopped = false;
    // The marker moves to the requested point even when the agent then finds no route.
    if (platform::GameObject* marker = rf.Marker.get()) marker->transform()->SetPosition(pos);
    return agent->SetDestination(pos);
}

void Human::StopMove() {
    if (platform::NavAgent* agent = Agent.get()) agent->isStopped = true;
}

void Human::AddListenner(std::function<void(ColliderInfo*)> onTriEnter, std::function<void()> onTriExit) {
    if (onTriEnter) OnTriEnter.Add(std::move(onTriEnter));
    if (onTriExit) OnTriExit.Add(std::move(onTriExit));
}

void Human::PlayAnim(Anim key) {
    platform::Animator* anim = rf.Animator.get();
    if (!anim) return;
    const bool holding = Storage && Storage->Count() > 0;
    constexpr std::string_view kHold = "hold_";
    const std::string_view base = platform::NameOf(AnimNames, key, "idle");
    // Asked every frame: a state already playing goes on rather than restarting, and its name
    // is compared in its two parts rather than put together each time.
    const std::string_view current = anim->currentState();
    const bool playing = holding ? current.size() == kHold.size() + base.size() &&
                                       current.starts_with(kHold) && current.ends_with(base)
                                 : current == base;
    if (playing) return;
    std::string name(holding ? kHold : std::string_view{});
    name += base;
    anim->Play(name);
}

void Human::Update() {
    if (!IsInitialized()) return;
    // Motion is followed only to pick the animator's state: a character without an animator
    // (every one the shop builds) reads nothing more, and one that gets an animator starts
    // comparing on its first frame with it.
    if (!rf.Animator) {
        if (_hasPrevPos) _hasPrevPos = false;  // read, not written, frame after frame
        return;
    }
    const platform::Vector3 pos = transform()->position();
    const bool moved = _hasPrevPos && (pos - _prevPos).sqrMagnitude() >= 1e-10f;
    PlayAnim(moved || IsManipulateMove ? Anim::run : Anim::idle);
    _prevPos = pos;
    _hasPrevPos = true;
}

void Human::OnTriggerEnter(platform::Collider* other) {
    if (!other) return;
    if (ColliderInfo* info = other->gameObject()->GetComponent<ColliderInfo>()) OnAreaEnter(info);
}

void Human::OnTriggerExit(platform::Collider* other) {
    if (!other) return;
    if (ColliderInfo* info = other->gameObject()->GetComponent<ColliderInfo>()) OnAreaExit(info);
}

void Human::OnDestroy() {
    for (auto& token : _tokenList) token->End();
    _tokenList.clear();
}

void Human::OnAreaEnter(ColliderInfo* info) {
    _colInfoList.emplace_back(info);
    _info = info;
    _dtl = info->Detail;
    // This copy keeps the detail alive for the rest of the call, even if Activate or an action
    // replaces _dtl.
    std::shared_ptr<CollisionDetail> dtl = _dtl;
    if (!dtl) return;
    if (ActivationFloor* floor = dtl->activationFloor.get(); floor && IsClerk()) floor->Activate();
    if (dtl->TriggerType == TriggerType::Immidiate) CheckCarryAction(info);
    OnTriEnter.Invoke(info);
}

void Human::OnAreaExit(ColliderInfo* info) {
    if (const std::shared_ptr<CollisionDetail>& dtl = info->Detail; dtl && IsClerk())
        if (ActivationFloor* floor = dtl->activationFloor.get()) floor->Inactivate();
    platform::Ref<ColliderInfo> ref(info);
    std::erase_if(_colInfoList, [&](const platform::Ref<ColliderInfo>& r) { return r == ref || !r; });
    // Leaving any area stops every action, whatever area it belongs to.
    auto tokens = std::move(_tokenList);
    _tokenList.clear();
    for (auto& token : tokens) token->End();
    tokens.clear();
    if (_tokenList.empty()) _tokenList.swap(tokens);  // keep the storage
    OnTriExit.Invoke();
}

void Human::CheckCarryAction() {
    // Areas entered while acting stay for the next check.
    // The copy borrows kept storage (a nested call finds it taken and makes its own).
    AreaList list = std::move(_checkList);
    list.assign(_colInfoList.begin(), _colInfoList.end());
    for (const auto& ref : list)
        if (ColliderInfo* info = ref.get()) CheckCarryAction(info);
    std::erase_if(_colInfoList, [&](const platform::Ref<ColliderInfo>& r) {
        return !r || std::find(list.begin(), list.end(), r) != list.end();
    });
    list.clear();
    if (list.capacity() > _checkList.capacity()) _checkList = std::move(list);
}

void Human::CheckCarryAction(ColliderInfo* info) {
    if (!info) return;
    const std::shared_ptr<CollisionDetail> dtl = info->Detail;
    if (!dtl) return;
    if (!_corMgr || !_moneyCorMgr) Init();

    if (dtl->TreatedItemID == ItemID::Money && Iam == ColliderID::Player) {
        if (dtl->Supplier)
            QueueAction(*_moneyCorMgr, platform::MakePooledShared<GetMoneyAction>(this, info));
        else if (dtl->Receiver)
            QueueAction(*_moneyCorMgr, platform::MakePooledShared<PayMoneyAction>(this, info));
    }

    const int count = Storage ? Storage->Count() : 0;
    // A customer only ever takes: at a stand (which also receives) with some of its eggs in
    // hand, a give would wait forever for a stand that never takes from customers.
    const bool gives = Iam != ColliderID::Customer;
    if (gives && count > 0 && CarryItemID == dtl->TreatedItemID && dtl->Receiver) {
        QueueAction(*_corMgr, platform::MakePooledShared<::PassAction>(this, info));
    } else if ((count == 0 || CarryItemID == dtl->TreatedItemID) && dtl->Supplier) {
        // Empty hands take anything; the kind is not forgotten when the hands empty again.
        CarryItemID = dtl->TreatedItemID;
        QueueAction(*_corMgr, platform::MakePooledShared<GetObjAction>(this, info));
    }
}

void Human::QueueAction(Util::SingleCoroutineManager& queue, std::shared_ptr<IPassAction> action) {
    auto token = platform::MakePooledShared<EndToken>();
    _tokenList.push_back(token);
    queue.Queue(PassAction(token, std::move(action)));
    queue.Start();
}

// Both pointers are taken by value so that the coroutine keeps the token and the action alive
// after _tokenList has been cleared.
platform::Co Human::PassAction(std::shared_ptr<EndToken> token, std::shared_ptr<IPassAction> pa) {
    while (!token->IsEnd) {
        if (pa->CanMove()) {
            pa->OnMoveStart();
            co_await platform::Wait(pa->ActionTime());
            // A transfer that has begun always completes, even when the character left meanwhile.
            pa->OnMoveEnd();
            continue;
        }
        // An Immidiate action finishes the first time it can't move; the other types ask again
        // after each ActionInterval until their token ends.
        if (pa->TriggerType() == TriggerType::Immidiate) co_return;
        co_await platform::Wait(ShopObject::ActionInterval());
    }
}
