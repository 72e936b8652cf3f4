#pragma once
// One row of the daily-missions screen: description, reward, time left today, progress gauge
// and the claim button, with one group of view objects per state.
#include <cstdint>
#include <string>
#include <vector>

#include "persistence/MissionData.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

class UIMissionInfo : public platform::Component {
  public:
    using Type = MissionDispType;
    enum class View : int32_t { InProgress = 0, Clear = 1, Received = 2 };

    Type GaugeType = Type::SingleGauge;
    platform::Ref<platform::ui::Text> _descriptionTxt;
    platform::Ref<platform::ui::Text> _rewardAmountTxt;
    platform::Ref<platform::ui::Text> _refreshTime;
    platform::Ref<platform::ui::Button> ClaimBtn;
    platform::Ref<platform::ui::Text> _gaugeTxt;
    std::vector<platform::Ref<platform::ui::Image>> ProgressGaugeList;
    std::vector<platform::Ref<platform::GameObject>> InProgressViewObjList;
    std::vector<platform::Ref<platform::GameObject>> ClearViewObjList;
    std::vector<platform::Ref<platform::GameObject>> ReceivedViewObjList;

    void Init(const MissionData& missionData);
    void UpdateView();
    // Takes the reward of a cleared mission; does nothing in any other state.
    void Claim();

    View state() const { return _state; }
    const MissionData& missionData() const { return _missionData; }

    // "x 50", "x 2K": the reward's display value and its upper-cased unit.
    static std::string RewardText(int32_t rewardAmount);
    // Seconds from now to the start of the next local day.
    static int64_t SecondsToLocalMidnight();

    // Keeps the time left today current.
    void Update() override;

  private:
    void ShowRefreshTime();

    MissionData _missionData;
    View _state = View::InProgress;
    std::vector<platform::Ref<platform::GameObject>> _allViewObjList;
    int64_t _shownMinutes = -1;
    bool _isClaimWired = false;
};
