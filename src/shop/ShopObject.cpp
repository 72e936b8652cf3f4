#include "shop/ShopObject.h"

#include "persistence/ParameterContainer.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "shop/ShopBalloon.h"

using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

namespace {

constexpr float kRollStepDegrees = 10.0f;
constexpr Quaternion kRest = Quaternion::identity();

}  // namespace

// ---- MoveData ---------------------------------------------------------------------------

ShopObject::MoveData::MoveData(Transform* moveTarget) : moveObjTr(moveTarget), Duration(ActionInterval()) {}

ShopObject::MoveData::MoveData(Transform* moveTarget, Vector3 end) : MoveData(moveTarget) { End = end; }

ShopObject::MoveData::MoveData(Transform* moveTarget, Transform* endTr, Vector3 wOffset)
    : MoveData(moveTarget) {
    EndTr = endTr;
    // Offsets computed from positions carry float noise; a hair's breadth is no offset.
    posOffset = wOffset.sqrMagnitude() < 1e-10f ? Vector3::zero() : wOffset;
}

ShopObject::MoveData& ShopObject::MoveData::AddJump(float height) {
    JumpHeight = height;
    return *this;
}

ShopObject::MoveData& ShopObject::MoveData::SetRoll(Transform* rotRoot) {
    IsRoll = true;
    RollRotTr = rotRoot;
    return *this;
}

ShopObject::MoveData& ShopObject::MoveData::ModModelRot(Transform* rotRoot) {
    RollRotTr = rotRoot;
    return *this;
}

ShopObject::MoveData& ShopObject::MoveData::SetDuration(float duration) {
    Duration = duration;
    return *this;
}

ShopObject::MoveData& ShopObject::MoveData::SetEndRot() {
    HasEndRot = true;
    return *this;
}

ShopObject::MoveData& ShopObject::MoveData::OnEnd(std::function<void()> onEnd) {
    EndAction = std::move(onEnd);
    return *this;
}

// ---- CalcedMoveData ---------------------------------------------------------------------

ShopObject::CalcedMoveData::CalcedMoveData(MoveData data) : _data(std::move(data)) {
    Transform* moving = _data.moveObjTr.get();
    if (moving) _name = moving->gameObject()->name;
    _isJump = _data.JumpHeight != 0;
    _isTransformMove = static_cast<bool>(_data.EndTr);
    _start = moving ? moving->position() : Vector3::zero();
    _lastEnd = _isTransformMove ? _data.EndTr->position() : _data.End;

    Vector3 toEnd = EndPos(EndTr()) - _start;
    _dir = toEnd.magnitude() > 1e-5f ? toEnd.normalized() * 10.0f : Vector3::zero();

    // Rotation work, done in a fixed order each frame: roll or straighten the model, then turn
    // the whole node toward the end's rotation. Kept as plain fields: a flight starts with
    // every hand-over, and closures over them took the heap.
    if (_data.IsRoll) {
        Vector3 n = _dir.normalized();
        // About the horizontal axis across the direction of travel; a fixed step per frame.
        _addRot = Quaternion::Euler(kRollStepDegrees * n.z, 0, -kRollStepDegrees * n.x);
        _model = ModelTurn::Roll;
    } else if (_data.RollRotTr) {
        _modelFrom = _data.RollRotTr->localRotation();
        _modelStraight = platform::BitIdentical(_modelFrom, kRest);
        _model = ModelTurn::Straighten;
    }
    // Blends from the current rotation each frame: faster than linear, exact at r = 1.
    _turnToEnd = _data.HasEndRot && _data.EndTr;
}

void ShopObject::CalcedMoveData::TurnFrame(float r, Transform* moving, Transform* end) {
    if (_model == ModelTurn::Roll) {
        if (Transform* tr = _data.RollRotTr.get()) tr->SetLocalRotation(tr->localRotation() * _addRot);
    } else if (_model == ModelTurn::Straighten) {
        if (Transform* tr = _data.RollRotTr.get()) {
            // A model that starts out straight stays straight: the blend of the rest rotation with
            // itself is the rest rotation, to the bit, at every r.
            if (_modelStraight && r >= 0 && r <= 1) {
                if (!platform::BitIdentical(tr->localRotation(), kRest)) tr->SetLocalRotation(kRest);
            } else {
                tr->SetLocalRotation(Quaternion::Lerp(_modelFrom, Quaternion::identity(), r));
            }
        }
    }
    if (_turnToEnd && moving && end)
        moving->SetRotation(Quaternion::Lerp(moving->rotation(), end->rotation(), r));
}

Transform* ShopObject::CalcedMoveData::EndTr() const {
    return _isTransformMove ? _data.EndTr.get() : nullptr;
}

Vector3 ShopObject::CalcedMoveData::EndPos(const Transform* end) {
    // A followed node that has gone keeps the flight on the place it was last seen, rather than
    // sending it to the fixed end (the origin, mostly).
    if (end) _lastEnd = end->position();
    return _lastEnd + _data.posOffset;
}

Vector3 ShopObject::CalcedMoveData::PosFunc(float r) { return PosAt(r, EndTr()); }

Vector3 ShopObject::CalcedMoveData::PosAt(float r, const Transform* end) {
    float t = platform::Mathf::Clamp01(r);
    Vector3 p = _start + (EndPos(end) - _start) * t;
    if (_isJump) p.y += 4.0f * t * (1.0f - t) * _data.JumpHeight;
    return p;
}

bool ShopObject::CalcedMoveData::Frame(float r) {
    Transform* moving = _data.moveObjTr.get();
    if (!moving) {
        if (!_reported) platform::Debug::Log("moveObjTr " + _name);
        _reported = true;
        return false;
    }
    // The followed node is looked up once a frame (handles stay valid until a destroy).
    Transform* end = EndTr();
    Vector3 p = PosAt(r, end);
    TurnFrame(r, moving, end);
    moving->SetPosition(p);
    if (r >= 1 && _data.EndAction) _data.EndAction();
    return true;
}

// ---- ShopObject -------------------------------------------------------------------------

float ShopObject::ActionInterval() {
    if (ParameterContainer* p = ParameterContainer::Inst) return p->GameSetting.ActionInterval;
    return GameSettings{}.ActionInterval;
}

platform::Co ShopObject::MoveAsync(MoveData data) {
    float duration = data.Duration;
    CalcedMoveData move(std::move(data));
    // Stepped as the shared per-frame animation: r = 0 at once, then once per frame at the end
    // of the frame, ending with exactly 1. Written out here so that a move whose node has gone
    // ends at once instead of idling out its duration.
    if (duration <= 0) {
        move.Frame(1);
        co_return;
    }
    float t = 0;
    for (;;) {
        float r = platform::Mathf::Clamp01(t / duration);
        if (!move.Frame(r) || r >= 1) co_return;
        t += platform::Time::deltaTime();
        co_await platform::EndOfFrame();
    }
}

platform::Coroutine ShopObject::Move(MoveData data) { return StartCoroutine(MoveAsync(std::move(data))); }

void ShopObject::UpdateBalloon(std::optional<std::string> sp, std::optional<std::string> txt) {
    ShopBalloon* balloon = _balloon.get();
    if (!balloon) return;
    if (sp) balloon->SetSprite(std::move(*sp));
    if (txt) balloon->SetText(std::move(*txt));
}

void ShopObject::SetBalloonActive(bool isActive) {
    if (ShopBalloon* balloon = _balloon.get()) balloon->gameObject()->SetActive(isActive);
}
