/*
 * Prices one upgrade and raises its level, paid for with coins or with a rewarded video. The level
 * is read from the user data at each call, the price follows from the level, and comparing the
 * price with Const::Coin picks the way to pay. Both ways meet in the static LvUp, which raises the
 * level, saves, plays the sound and logs.
 */
#include "flow/EnhanceController.h"

#include <utility>

#include "persistence/UserData.h"
#include "platform/IHaptics.h"
#include "play/Const.h"
#include "play/Game.h"
#include "sound/AudioManager.h"
#include "telemetry/IVideoAds.h"
#include "telemetry/LogParam.h"
#include "telemetry/YarrowLog.h"

const char* ToString(EnhanceableState state) { return platform::NameOf(EnhanceableStateNames, state, "?"); }

EnhanceController::EnhanceController(int32_t id, std::function<void(int32_t id)> refreshAction)
    : enhanceID(id), Refresh(std::move(refreshAction)) {}

int32_t EnhanceController::NowLevel() const { return User::Data::GetLv(enhanceID); }

Util::FloatInfinityNumber EnhanceController::NeedResourceToLevelUp() {
    // Kept in _cost so that TryLevelUp charges the very price that was compared with the coins.
    _cost = Util::FloatInfinityNumber(Game::Inst()->GetUILevelCost(NowLevel()));
    return _cost;
}

std::string EnhanceController::NeedResourceToLevelUpStr() { return NeedResourceToLevelUp().ToString(); }

EnhanceableState EnhanceController::ReadEnhanceableState() {
    return Const::Coin.CanPay(NeedResourceToLevelUp()) ? EnhanceableState::EnhanceByUseResource
                                                       : EnhanceableState::EnhanceByAd;
}

// Power and stamina have no top level. Coin is at its maximum from level 100 on, other ids from
// 42.
bool EnhanceController::IsLevelMax() const {
    switch (enhanceID) {
        case PowerID:
        case StaminaID:
            return false;
        case CoinID:
            return NowLevel() >= CoinLevelMax;
        default:
            return NowLevel() >= OtherLevelMax;
    }
}

void EnhanceController::TryLevelUp(std::function<void()> manualRefreshAction) {
    if (ReadEnhanceableState() == EnhanceableState::EnhanceByUseResource) {
        // _cost is fresh here only because ReadEnhanceableState has just recomputed it.
        Const::UseCoin(_cost);
        LvUp(enhanceID, false);
    } else {
        // The id is copied out so that the answer needs no controller. The refresh action runs
        // only after a completed video; the coin branch does not call it.
        const int32_t id = enhanceID;
        IVideoAds::RequestRewardedVideo(
            [id, refresh = std::move(manualRefreshAction)](bool completed) {
                if (!completed) return;
                LvUp(id, true);
                if (refresh) refresh();
            },
            "", Const::GetEventRouteParam(AdEnv, AdEventName(id)));
    }
    platform::IHaptics::Request(VibrateMilliseconds, VibrateSoundID);
}

void EnhanceController::AdditionalRefreshView() {
    if (Refresh) Refresh(enhanceID);
}

std::string EnhanceController::LogName(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= _LvUpLogParam.size()) return {};
    return _LvUpLogParam[static_cast<size_t>(id)];
}

std::string EnhanceController::AdEventName(int32_t id) {
    // The names do not mirror the constants: PowerID sends the size event and StaminaID the power
    // event, the same pairing as in _LvUpLogParam.
    switch (id) {
        case PowerID:
            return "EnhanceSizeTitle";
        case StaminaID:
            return "EnhancePowerTitle";
        case CoinID:
            return "EnhanceTimerTitle";
        default:
            return {};
    }
}

void EnhanceController::LvUp(int32_t id, bool isAds) {
    // Raised before the log, so PowerLv reports the level after the upgrade.
    User::Data::LvAdd(id, 1);
    User::Data::StaticSave();
    AudioManager::PlaySE(SE::UpgradeLv);
    LvUpLog(id, isAds);
}

void EnhanceController::LvUpLog(int32_t id, bool isAds) {
    YarrowLog::Send(
        LogKey::Event_1100_Enhance,
        std::vector<LogParam>{LogParam("enhanceID", id), LogParam("EnhanceType", LogName(id)),
                              LogParam("PowerLv", User::Data::GetLv(id)), LogParam("isAds", isAds)});
}
