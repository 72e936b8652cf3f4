#pragma once
// The component on a contact area (a trigger volume). Characters that walk into it read its
// detail; an area whose detail is still empty produces no action.
#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "play/ColliderID.h"

namespace platform {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace platform

struct CollisionDetail;
enum class ColliderType : int32_t;

class ColliderInfo : public platform::Component {
  public:
    std::shared_ptr<CollisionDetail> Detail;
    // Scene tunables. RootObj defaults to the area's own object.
    platform::Ref<platform::GameObject> RootObj;
    platform::Ref<platform::Transform> CenterTr;
    // Taken once, when first enabled.
    int64_t InstanceID = 0;

    void Awake() override;
    void OnEnable() override;

    platform::Vector3 CenterPos() const;
    platform::Rigidbody* Body() const;

    bool Match(ColliderType type, ColliderID id) const;
    bool Match(ColliderType type) const;
    bool Match(ColliderID id) const;

  private:
    platform::Ref<platform::Rigidbody> _body;
    bool _hasInstanceID = false;
};
