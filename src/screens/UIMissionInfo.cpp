#include "screens/UIMissionInfo.h"

#include <algorithm>
#include <cctype>

#include "framework/UtilFormat.h"
#include "numbers/FloatInfinityNumber.h"
#include "numbers/NumberText.h"
#include "persistence/UserData.h"
#include "persistence/UserMission.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "screens/IScreenHost.h"

std::string UIMissionInfo::RewardText(int32_t rewardAmount) {
    auto [value, unit] = Util::FloatInfinityNumber(static_cast<float>(rewardAmount)).GetValueAndUnit();
    for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "x " + Util::NumberText::General(value) + unit;
}

int64_t UIMissionInfo::SecondsToLocalMidnight() {
    constexpr int64_t day = 24 * 60 * 60;
    const int64_t local = platform::Clock::Now().ToSeconds();
    // Floor division, so a local time before 1970 still finds its own midnight.
    int64_t days = local / day;
    if (local % day < 0) --days;
    return (days + 1) * day - local;
}

void UIMissionInfo::Init(const MissionData& missionData) {
    _missionData = missionData;
    GaugeType = missionData.DispType;
    if (_descriptionTxt) _descriptionTxt->text = missionData.Description;
    if (_rewardAmountTxt) _rewardAmountTxt->text = RewardText(missionData.RewardAmount);
    _shownMinutes = -1;
    ShowRefreshTime();

    _allViewObjList.clear();
    for (const auto* list : {&InProgressViewObjList, &ClearViewObjList, &ReceivedViewObjList})
        _allViewObjList.insert(_allViewObjList.end(), list->begin(), list->end());

    if (ClaimBtn && !_isClaimWired) {
        _isClaimWired = true;
        platform::Ref<UIMissionInfo> self(this);
        ClaimBtn->onClick.Add([self] {
            if (self) self->Claim();
        });
    }
    UpdateView();
}

void UIMissionInfo::UpdateView() {
    const MissionData::TYPE type = _missionData.Type;
    const int32_t p = User::Mission::GetProgressCnt(type);
    const int32_t cnt = _missionData.Cnt;
    // A target of 0 or less counts as reached: the gauge shows full rather than dividing by it.
    const float fill =
        cnt > 0 ? std::clamp(static_cast<float>(p) / static_cast<float>(cnt), 0.0f, 1.0f) : 1.0f;
    for (const auto& gauge : ProgressGaugeList)
        if (gauge) gauge->fillAmount = fill;
    if (_gaugeTxt) _gaugeTxt->text = std::to_string(p) + "/" + std::to_string(cnt);

    if (User::Mission::IsReceived(type))
        _state = View::Received;
    else if (p >= cnt)
        _state = View::Clear;
    else
        _state = View::InProgress;

    const std::vector<platform::Ref<platform::GameObject>>& shown =
        _state == View::Received ? ReceivedViewObjList
        : _state == View::Clear  ? ClearViewObjList
                                 : InProgressViewObjList;
    // Hide first, then show: an object listed under two states stays visible in either.
    for (const auto& obj : _allViewObjList)
        if (obj) obj->SetActive(false);
    for (const auto& obj : shown)
        if (obj) obj->SetActive(true);
}

void UIMissionInfo::Claim() {
    // Only a cleared, unclaimed mission pays: a second tap must not pay twice.
    if (_state != View::Clear) return;
    _state = View::Received;
    User::Mission::SaveReceive(_missionData.Type);
    IScreenHost::RequestCoinWithParticle(static_cast<float>(_missionData.RewardAmount),
                                         ClaimBtn ? ClaimBtn->transform() : transform());
    // The coins and the claim reach the disk in one write: an unwritten claim would be offered
    // again at the next launch of the same day, and coins without it would be paid twice.
    platform::Prefs::SaveScope together;
    User::Data::StaticSave();
    User::Mission::StaticSave();
    UpdateView();
}

void UIMissionInfo::Update() { ShowRefreshTime(); }

void UIMissionInfo::ShowRefreshTime() {
    if (!_refreshTime) return;
    const int64_t left = SecondsToLocalMidnight();
    const int64_t minutes = left / 60;
    if (minutes == _shownMinutes) return;
    _shownMinutes = minutes;
    _refreshTime->text = Util::GetFormattedTime("hh:mm", static_cast<float>(left));
}
