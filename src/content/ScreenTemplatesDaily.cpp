/*
 * Builds the login bonus and daily mission screens and offers them by key through DailyMap. The
 * login screen is laid out whole, with one tile for each step of the cycle. The mission screen is
 * built without rows: its component receives the panel and the MissionRow function, which makes
 * one row from a mission and its index. Texts that depend on the player's progress start as
 * placeholders and are handed to the components to fill.
 */
#include <algorithm>
#include <string>

#include "content/ScreenTemplates.h"
#include "persistence/MissionData.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIDailyMission.h"
#include "screens/UILayout.h"
#include "screens/UILoginBonus.h"
#include "screens/UIMissionInfo.h"

using platform::GameObject;
using platform::Transform;
using platform::Vector2;
using namespace platform::ui;
using namespace UILayout;

namespace {
constexpr platform::Color kTile = platform::Color::Hex(0x2e3350);
constexpr platform::Color kRow = platform::Color::Hex(0x2c3150);
constexpr platform::Color kGaugeBack = platform::Color::Hex(0x141726);

// A look that never takes a touch.
Image* Look(const char* name, Transform* parent, platform::Color color, float radius) {
    Image* img = FullPanel(name, parent, color);
    img->cornerRadius = radius;
    img->raycastTarget = false;
    return img;
}

Image* CoinIcon(Transform* parent, Vector2 anchor, Vector2 pos, float size) {
    Image* icon = Panel("CoinIcon", parent, anchor, pos, {size, size}, kOrange);
    icon->sprite = "coin";
    // Half the side as radius turns the square into a circle at whatever size is asked for.
    icon->cornerRadius = size / 2;
    icon->raycastTarget = false;
    return icon;
}

// One day of the cycle: an off and an on look under the day's caption and reward.
BtnOnOff DayTile(Transform* parent, int32_t step, Vector2 pos, Vector2 size) {
    // Steps count from 0 and the days shown from 1, so step 0 is "Day1".
    GameObject* tile = Node(("Day" + std::to_string(step + 1)).c_str(), parent, kCentre, pos, size);
    Transform* t = tile->transform();
    BtnOnOff marker;
    marker._offImgObj = Look("Off", t, kTile, 28)->gameObject();
    // The last day of the cycle lights up orange, the others green. The caption and reward are
    // made after both looks so that they are drawn over them.
    marker._onImgObj =
        Look("On", t, step == UILoginBonus::StepCount - 1 ? kOrange : kGreen, 28)->gameObject();
    Label("Caption", t, "DAY " + std::to_string(step + 1), 46, kTop, {0, -45}, {size.x, 60});
    const UILoginBonus::Reward reward = UILoginBonus::StepReward(step);
    // A reward without coins gets its text but no icon.
    if (reward.Coin > 0) CoinIcon(t, kCentre, {0, 5}, 80);
    Label("Reward", t, UILoginBonus::RewardText(step), 42, kBottom, {0, 45}, {size.x, 60});
    return marker;
}

UIMissionInfo* MissionRow(Transform* parent, const MissionData& mission, size_t index) {
    constexpr Vector2 size{920, 250};
    // Rows are 250 high and 280 apart, with centres at -330, -610, -890 and -1170. The fourth ends
    // 1295 below the top of the 1500 high panel, just above the close button at 1330; a fifth
    // would cover it.
    Image* row = Panel(("Mission" + std::to_string(index)).c_str(), parent, kTop,
                       {0, -330.0f - 280.0f * static_cast<float>(index)}, size, kRow);
    row->raycastTarget = false;
    Transform* r = row->transform();
    auto* info = row->gameObject()->AddComponent<UIMissionInfo>();

    Text* description = Label("Description", r, mission.Description, 50, kTopLeft, {330, -55}, {620, 70});
    description->alignment = TextAnchor::Left;
    info->_descriptionTxt = description;
    Label("RefreshCaption", r, "Ends in", 38, kTopLeft, {95, -118}, {150, 50})->alignment = TextAnchor::Left;
    Text* time = Label("RefreshTime", r, "", 38, kTopLeft, {235, -118}, {130, 50});
    time->alignment = TextAnchor::Left;
    time->color = kOrange;
    info->_refreshTime = time;

    // The gauge; a multi-step mission shows a notch per step.
    Image* back = Panel("Gauge", r, kBottomLeft, {310, 60}, {580, 50}, kGaugeBack);
    back->raycastTarget = false;
    back->cornerRadius = 25;
    Image* fill = Look("Fill", back->transform(), kGreen, 25);
    fill->fillAmount = 0;
    info->ProgressGaugeList.push_back(fill);
    if (mission.DispType == MissionDispType::MultiGauge && mission.Cnt > 1) {
        // At most ten parts, however large the count. Cnt = 5 gives four notches, at x = 116, 232,
        // 348 and 464; Cnt = 30 gives nine, 58 apart, each part standing for three counts.
        const int32_t steps = std::min(mission.Cnt, 10);
        for (int32_t i = 1; i < steps; ++i) {
            const float x = 580.0f * static_cast<float>(i) / static_cast<float>(steps);
            // Drawn in the gauge's back colour, a notch looks like a cut in the green fill and
            // does not show on the empty part.
            Image* notch = Panel("Notch", back->transform(), {0, 0.5f}, {x, 0}, {6, 50}, kGaugeBack);
            notch->cornerRadius = 0;
            notch->raycastTarget = false;
        }
    }
    // Made after the fill and the notches so that the numbers are drawn over them.
    info->_gaugeTxt = Label("GaugeText", back->transform(), "0/0", 38, kCentre, {}, {580, 50});

    CoinIcon(r, kTopRight, {-250, -60}, 64);
    Text* reward = Label("Reward", r, "", 50, kTopRight, {-120, -60}, {200, 70});
    reward->alignment = TextAnchor::Left;
    info->_rewardAmountTxt = reward;

    // The state looks, one of which shows.
    constexpr Vector2 statePos{-150, 75}, stateSize{250, 100};
    Image* ongoing = Panel("InProgress", r, kBottomRight, statePos, stateSize, kGrey);
    ongoing->raycastTarget = false;
    ongoing->cornerRadius = 36;
    Label("Text", ongoing->transform(), "ONGOING", 40, kCentre, {}, stateSize);
    info->InProgressViewObjList = {ongoing->gameObject()};
    Button* claim = MakeButton("ClaimBtn", r, "CLAIM", kBottomRight, statePos, stateSize, kGreen);
    info->ClaimBtn = claim;
    info->ClearViewObjList = {claim->gameObject()};
    // The order matters: made after the row's other widgets, the shade darkens them, and made
    // before DONE, it leaves that word bright. It takes the row's own radius so that the corners
    // match.
    Image* shade = Look("ReceivedShade", r, platform::Color(0, 0, 0, 0.45f), row->cornerRadius);
    Text* done = Label("Received", r, "DONE", 48, kBottomRight, statePos, stateSize);
    done->color = kGreen;
    info->ReceivedViewObjList = {shade->gameObject(), done->gameObject()};
    return info;
}

GameObject* LoginBonusScreen(Transform* parent) {
    GameObject* root = Root("UILoginBonus", parent);
    Transform* p = Dialog(root, {940, 1240}, "LOGIN BONUS").panel->transform();
    auto* ui = root->AddComponent<UILoginBonus>();
    ui->_statusTxt = Label("Status", p, "", 50, kTop, {0, -215}, {860, 70});

    // Days 1 to 4 on the first line, 5 to 7 on the second.
    constexpr Vector2 tile{200, 270};
    for (int32_t step = 0; step < UILoginBonus::StepCount; ++step) {
        const bool first = step < 4;
        // Steps 0 to 3 get x = -330, -110, 110 and 330; steps 4 to 6 get -220, 0 and 220, centred
        // below. An eighth step would reach 540, past the panel's edge at 470.
        const float x = first ? -330.0f + 220.0f * static_cast<float>(step) : -220.0f + 220.0f * (step - 4);
        ui->LoginBonusList.push_back(DayTile(p, step, {x, first ? 210.0f : -90.0f}, tile));
    }
    ui->_claimBtnList = {MakeButton("BtnClaim", p, "CLAIM", kBottom, {0, 140}, {560, 170}, kGreen)};
    return root;
}

GameObject* DailyMissionScreen(Transform* parent) {
    GameObject* root = Root("UIDailyMission", parent);
    const DialogParts dialog = Dialog(root, {980, 1500}, "DAILY MISSIONS");
    Button* guardBtn = dialog.guard;
    Transform* p = dialog.panel->transform();
    auto* ui = root->AddComponent<UIDailyMission>();
    ui->_rowParent = p;
    // The component gets the builder, not finished rows, because a row needs its mission's data.
    ui->_makeRow = &MissionRow;
    // The guard shares the list with the close button, so code that walks the list treats both
    // alike.
    ui->_closeButtons = {MakeButton("BtnClose", p, "CLOSE", kBottom, {0, 100}, {500, 140}, kGrey), guardBtn};
    return root;
}

}  // namespace

namespace ScreenTemplates {

std::map<UIList, Template> DailyMap() {
    // Map merges these into its own list, where a key already present would keep its old entry.
    return {{UIList::LoginBonus, &LoginBonusScreen}, {UIList::DailyMission, &DailyMissionScreen}};
}

}  // namespace ScreenTemplates
