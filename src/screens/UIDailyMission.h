#pragma once
// The daily-missions screen: one row per master mission, in master order, and close buttons.
#include <functional>
#include <vector>

#include "persistence/MissionData.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "screens/UIMissionInfo.h"

namespace platform {
class Transform;
}

class UIDailyMission : public platform::Component {
  public:
    std::vector<platform::Ref<UIMissionInfo>> MissionList;
    std::vector<platform::Ref<platform::ui::Button>> _closeButtons;
    // Builds the row of a mission under the given parent when the template holds too few rows
    // (set by the screen's template). Rows left over are hidden.
    std::function<UIMissionInfo*(platform::Transform* parent, const MissionData& mission, size_t index)>
        _makeRow;
    platform::Ref<platform::Transform> _rowParent;

    // Some mission is cleared and its reward not yet taken.
    static bool IsBadge();

    void Start() override;
    void Close();
};
