/*
 * Fills the daily-missions screen when it starts: rows already in the template are reused, missing
 * ones are built and spare ones hidden, then the close buttons are wired to remove the screen
 * through UIManager.
 */
#include "screens/UIDailyMission.h"

#include "persistence/ParameterContainer.h"
#include "persistence/UserMission.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "screens/UIManager.h"

bool UIDailyMission::IsBadge() { return User::Mission::IsBadge(); }

void UIDailyMission::Start() {
    static const std::vector<MissionData> none;
    const std::vector<MissionData>& missions =
        ParameterContainer::Inst ? ParameterContainer::Inst->DailyMissionDataList : none;

    platform::Transform* parent = _rowParent ? _rowParent.get() : transform();
    // Begins after the rows already held: with 3 rows and 5 missions it builds indexes 3 and 4. A
    // null row ends the building, and the missions from there on go without a row.
    for (size_t i = MissionList.size(); i < missions.size() && _makeRow; ++i) {
        UIMissionInfo* row = _makeRow(parent, missions[i], i);
        if (!row) break;
        MissionList.emplace_back(row);
    }
    for (size_t i = 0; i < MissionList.size(); ++i) {
        UIMissionInfo* row = MissionList[i].get();
        if (!row) continue;
        const bool used = i < missions.size();
        row->gameObject()->SetActive(used);
        if (used) row->Init(missions[i]);
    }

    platform::Ref<UIDailyMission> self(this);
    for (const auto& btn : _closeButtons)
        if (btn)
            btn->onClick.Add([self] {
                if (self) self->Close();
            });
}

void UIDailyMission::Close() {
    if (UIManager* ui = UIManager::Inst()) ui->removeUI(UIList::DailyMission);
}
