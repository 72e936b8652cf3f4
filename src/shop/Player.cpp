/*
 * Turns touch drags into avatar movement and ties the avatar's storage to its balloon. TouchMove
 * only records a step and turns the model; FixedUpdate applies that step on every physics tick
 * until TouchEnd clears IsManipulateMove. Init reads the stage's yaw once, so later turns of the
 * stage are not followed.
 */
#include "shop/Player.h"

#include <memory>

#include "framework/UtilAngle.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Time.h"
#include "play/Game.h"
#include "shop/Human.h"
#include "shop/PlayerStorage.h"
#include "shop/TouchController.h"

void Player::Init() {
    SetTouchEvent();
    Human* human = _human.get();
    if (!human) return;
    _clerkTr = human->transform();
    _volume = human->gameObject()->GetComponent<platform::SphereCollider>();
    human->Init();

    auto storage = std::make_shared<PlayerStorage>(3);
    // The handlers hold a Ref and look the player up on each call, since the storage and the game
    // event can outlive this component.
    platform::Ref<Player> self(this);
    storage->AddEvent(
        [self](ICarried* item) {
            if (Player* p = self.get()) p->OnReceive(item);
        },
        [self](ICarried* item) {
            if (Player* p = self.get()) p->OnSupply(item);
        });
    human->SetStorage(storage);
    human->Iam = ColliderID::Player;

    platform::Transform* stage = StageTr ? StageTr.get() : _clerkTr->parent();
    // The opposite yaw cancels the stage's turn and keeps screen axes on world axes: a stage at 30
    // degrees gives -30 here, so a camera root under it ends up at 0.
    _camAngle = stage ? -stage->localEulerAngles().y : 0.0f;
    if (platform::Transform* cam = CameraRootTr.get()) cam->SetLocalEulerAngles({0, _camAngle, 0});

    // After every sale the avatar acts on the areas it entered since its last check.
    Game::Inst()->OnAccountEnd.Add([self] {
        if (Player* p = self.get())
            if (Human* h = p->_human.get()) h->CheckCarryAction();
    });
}

void Player::SetTouchEvent() {
    TouchController* touch = TouchController::Inst;
    // A repeat call with the same controller changes nothing, so a drag is not handled twice.
    if (!touch || _touch == touch) return;
    _touch = touch;
    platform::Ref<Player> self(this);
    _startToken = touch->OnTouchStart.Add([self](const TouchInfo& e) {
        if (Player* p = self.get()) p->TouchStart(e);
    });
    _moveToken = touch->OnTouchMove.Add([self](const TouchInfo& e) {
        if (Player* p = self.get()) p->TouchMove(e);
    });
    _endToken = touch->OnTouchEnd.Add([self](const TouchInfo& e) {
        if (Player* p = self.get()) p->TouchEnd(e);
    });
}

void Player::OnReceive(ICarried*) {
    // nullopt leaves the icon as it is, while an empty text clears the old one.
    if (Human* human = _human.get())
        human->UpdateBalloon(std::nullopt, human->Storage && human->Storage->IsFull() ? "MAX" : "");
}

void Player::OnSupply(ICarried*) {
    if (Human* human = _human.get()) human->UpdateBalloon(std::nullopt, "");
}

void Player::TouchMove(const TouchInfo& e) {
    Human* human = _human.get();
    if (!human) return;
    human->IsManipulateMove = true;
    const platform::Vector3 d = (e.LastPos - e.StartModPos) * e.ToScreenRatio;
    // Per physics step, so the avatar walks at the same speed whatever the frame rate.
    const float step = platform::Time::fixedDeltaTime();
    // Screen y becomes world z. With MoveSpeed 1, a drag d of (3, 4) and a step of 0.02 s this is
    // (0.06, 0, 0.08).
    _moveVec = {MoveSpeed * d.x * step, 0, MoveSpeed * d.y * step};
    if (e.State == TouchState::move)
        if (platform::Transform* model = human->rf.ModelRoot.get())
            model->SetLocalEulerAngles({0, Util::ConvertDir2Angle(d) + _camAngle, 0});
}

void Player::TouchEnd(const TouchInfo&) {
    Human* human = _human.get();
    if (!human) return;
    // _moveVec keeps its last value; clearing this flag is what stops FixedUpdate from applying
    // it.
    human->IsManipulateMove = false;
    human->CheckCarryAction();
}

void Player::FixedUpdate() {
    Human* human = _human.get();
    platform::Transform* tr = _clerkTr.get();
    if (!human || !tr || !human->IsManipulateMove) return;
    // Into a wall or a counter it slides along the surface rather than stopping dead.
    if (platform::SphereCollider* volume = _volume.get())
        tr->SetPosition(platform::PhysicsWorld::Slide(*volume, _moveVec));
    else
        tr->SetPosition(tr->position() + _moveVec);
}

void Player::OnDestroy() {
    // If the controller has gone first, there is nothing left to unsubscribe from.
    if (TouchController* touch = _touch.get()) {
        touch->OnTouchStart.Remove(_startToken);
        touch->OnTouchMove.Remove(_moveToken);
        touch->OnTouchEnd.Remove(_endToken);
    }
}
