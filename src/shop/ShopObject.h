#pragma once
// Base of every shop scene object (characters, carried items, floors, facilities), and the
// scripted flights that every visible hand-over uses. A flight is a MoveData record, turned
// into a per-frame position function when it starts and played for a fixed duration; its end
// may be a fixed point or a node that is followed while it moves.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Co.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

class ShopBalloon;

class ShopObject : public platform::Component {
  public:
    struct MoveData {
        platform::Ref<platform::Transform> moveObjTr;
        platform::Vector3 End{};                   // world; used when EndTr is not set
        platform::Ref<platform::Transform> EndTr;  // followed live
        platform::Vector3 posOffset{};             // world offset added to the end
        float Duration = 0;                        // set to ActionInterval() by the constructors
        float JumpHeight = 0;                      // 0: a straight line
        platform::Ref<platform::Transform> RollRotTr;
        bool HasEndRot = false;
        bool IsRoll = false;
        std::function<void()> EndAction;

        explicit MoveData(platform::Transform* moveTarget);
        MoveData(platform::Transform* moveTarget, platform::Vector3 end);
        // A near-zero offset is stored as exactly zero.
        MoveData(platform::Transform* moveTarget, platform::Transform* endTr, platform::Vector3 wOffset);

        MoveData& AddJump(float height);
        // Tumbles rotRoot in the direction of travel.
        MoveData& SetRoll(platform::Transform* rotRoot);
        // Straightens rotRoot back to its rest rotation over the move.
        MoveData& ModModelRot(platform::Transform* rotRoot);
        MoveData& SetDuration(float duration);
        // Turns the moving node toward the rotation of EndTr.
        MoveData& SetEndRot();
        MoveData& OnEnd(std::function<void()> onEnd);
    };

    // One move in progress, built from its record when the move starts.
    class CalcedMoveData {
      public:
        explicit CalcedMoveData(MoveData data);

        // Position at progress r; the end is read anew on every call.
        platform::Vector3 PosFunc(float r);
        // Computes and applies the frame at progress r. False when the moving node is gone (the
        // first such frame writes the debug line); the move must then stop.
        bool Frame(float r);

      private:
        platform::Transform* EndTr() const;  // the followed node, if it is followed and still there
        platform::Vector3 EndPos(const platform::Transform* end);
        platform::Vector3 PosAt(float r, const platform::Transform* end);
        void TurnFrame(float r, platform::Transform* moving, platform::Transform* end);
        enum class ModelTurn : uint8_t { None, Roll, Straighten };

        std::string _name;
        MoveData _data;
        bool _isJump = false;
        bool _isTransformMove = false;
        platform::Vector3 _start{};
        platform::Vector3 _dir{};
        platform::Quaternion _addRot{};
        ModelTurn _model = ModelTurn::None;
        platform::Quaternion _modelFrom{};  // the model's rotation when a straightening began
        bool _modelStraight = false;        // ... and it was the rest rotation already
        bool _turnToEnd = false;
        platform::Vector3 _lastEnd{};  // where a followed node was last seen
        bool _reported = false;
    };

    // Scene tunable: the balloon that shows this object's counts, if it has one.
    platform::Ref<ShopBalloon> _balloon;

    // The stage calls this on every shop object once the stage is built.
    virtual void Init() {}

    static float ActionInterval();

    // Plays the move to its end (or until its moving node is gone). Bound to no object of its
    // own: it runs on whichever host starts or awaits it.
    static platform::Co MoveAsync(MoveData data);
    // Starts MoveAsync on this object; other moves running here go on.
    platform::Coroutine Move(MoveData data);

    // Absent values leave that part of the balloon as it is; an empty text is still set.
    void UpdateBalloon(std::optional<std::string> sp, std::optional<std::string> txt);
    void SetBalloonActive(bool isActive);
};
