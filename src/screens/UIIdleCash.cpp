/*
 * Turns the time since the last stamp into coins and hands them to the view, which pays through
 * the callbacks given in Start. CanGetIdleCash tells whether there is a stamp to reckon from;
 * Start then measures and restamps, so the same minutes are not offered twice.
 */
#include "screens/UIIdleCash.h"

#include <algorithm>
#include <limits>
#include <string>

#include "numbers/FloatInfinityNumber.h"
#include "persistence/UserData.h"
#include "persistence/UserDateText.h"
#include "platform/Log.h"
#include "play/Const.h"
#include "screens/UIManager.h"
#include "telemetry/IVideoAds.h"

bool UIIdleCash::CanGetIdleCash() {
    if (User::Data::LastBootTime != Const::DEFAULT_DAY) return true;
    SaveLastBootTime();
    return false;
}

void UIIdleCash::SaveLastBootTime() {
    User::Data::LastBootTime = UserDateText::Now();
    User::Data::StaticSave();
}

int32_t UIIdleCash::IdleMinutes() {
    int64_t seconds = 0;
    if (!UserDateText::TrySecondsSince(User::Data::LastBootTime, seconds) || seconds < 0) return 0;
    // Partial minutes are dropped, so 150 seconds give 2; the cap keeps the narrowing cast in
    // range.
    return static_cast<int32_t>(std::min<int64_t>(seconds / 60, std::numeric_limits<int32_t>::max()));
}

void UIIdleCash::Start() {
    const int32_t m = IdleMinutes();
    // Must follow IdleMinutes, which reads the stamp this overwrites.
    SaveLastBootTime();
    UITemplate::UIIdleCash* view = _uiIdleCash.get();
    if (!view) return;
    platform::Ref<UIIdleCash> self(this);
    view->Initialize(
        [](int32_t amount) { Const::GetCoin(Util::FloatInfinityNumber(static_cast<float>(amount))); },
        [self](std::function<void(bool)> done) {
            IVideoAds::RequestRewardedVideo(
                [self, done](bool completed) {
                    if (self) self->_isRWD = completed;
                    // The answer is passed on even if this component is gone.
                    if (done) done(completed);
                },
                "idolcashboost");
        });
    view->_flowEndAction = [] {
        if (UIManager* ui = UIManager::Inst()) ui->removeUI(UIList::IdleCash);
    };
    platform::Debug::Log("idleMinute " + std::to_string(m));
    view->Activate(m, m);
}
