/*
 * Builds the reward, result, fail and revive screens as trees of platform objects, one function
 * per screen. A builder makes a root under the given parent, fills it with labels and buttons
 * through the UILayout helpers, adds the screen's component and stores the created parts in that
 * component's fields. The result and fail screens share the roulette row and the amount helpers,
 * whose returned pivot and texts go to the roulette and reward components. Outside this file the
 * builders are reached through ResultMap, which ties them to their UIList values.
 */
#include <cmath>
#include <string>

#include "content/ScreenTemplates.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "screens/RatioRoulette.h"
#include "screens/RatioRouletteView.h"
#include "screens/Roulette.h"
#include "screens/UIFail.h"
#include "screens/UILayout.h"
#include "screens/UINextReward.h"
#include "screens/UIResult.h"
#include "screens/UIRevive.h"
#include "screens/UIReward.h"
#include "screens/UIRewardPopup.h"
#include "screens/UIRewardView.h"
#include "screens/UISuggestReward.h"

using platform::GameObject;
using platform::Transform;
using platform::Vector2;
using namespace platform::ui;
using namespace UILayout;

namespace {

constexpr platform::Color kBand2 = kBlue;
constexpr platform::Color kBand3 = kOrange;
// Also the colour of the result title and of the ValueLine values, so a change here shows beyond
// the roulette row.
constexpr platform::Color kBand5 = platform::Color::Hex(0xf5d142);

// Distance from the needle's pivot to the band row. The band edges sit where the needle crosses
// the row at the angles that change the multiplier, so the band under the needle's tip is the
// multiplier it gives.
constexpr float kNeedleRadius = 520;
// Half the row's length and the outer end of both x2 bands. EdgeAt(kMiddleBand) has to stay below
// it, or those bands would have no width left.
constexpr float kRowHalfWidth = 330;
constexpr float kRowHeight = 120;

// Turns e, a multiple of kSwingDegrees, into a distance from the row's centre. A needle at that
// angle crosses a line kNeedleRadius above its pivot at radius * tan(angle): at 10 degrees, 520 *
// 0.176 is about 92 units. The tangent grows faster than the angle, so equal steps of angle give
// wider bands further out.
float EdgeAt(float e) {
    constexpr float kDegToRad = 3.14159265f / 180.0f;
    return kNeedleRadius * std::tan(e * RatioRoulette::kSwingDegrees * kDegToRad);
}

// Takes an image out of touch raycasts, so decoration does not catch presses, and returns the same
// pointer so that the call can wrap a Panel.
Image* Raw(Image* img) {
    img->raycastTarget = false;
    return img;
}

// The row of bands 2 / 3 / 5 / 3 / 2 centred at pos, with a needle turning about a pivot below
// it. Returns the pivot.
Transform* RouletteRow(Transform* parent, Vector2 pos) {
    // The extra 24 units leave a border of 12 on each side of the bands.
    GameObject* row = Node("Roulette", parent, kCentre, pos, {2 * kRowHalfWidth + 24, kRowHeight + 24});
    Transform* r = row->transform();
    Raw(FullPanel("Frame", r, platform::Color::Hex(0x101320)))->cornerRadius = 28;
    // Both edges come from RatioRoulette's own constants, so the painted bands follow when its
    // limits change.
    const float inner = EdgeAt(RatioRoulette::kCentreBand);
    const float outer = EdgeAt(RatioRoulette::kMiddleBand);
    struct Band {
        const char* name;
        const char* label;
        float from, to;
        platform::Color color;
    } bands[] = {
        {"Band2L", "x2", -kRowHalfWidth, -outer, kBand2}, {"Band3L", "x3", -outer, -inner, kBand3},
        {"Band5", "x5", -inner, inner, kBand5},           {"Band3R", "x3", inner, outer, kBand3},
        {"Band2R", "x2", outer, kRowHalfWidth, kBand2},
    };
    for (const Band& b : bands) {
        // The image below is 4 units narrower than its band, which leaves a gap of 4 between
        // neighbours with the true edge in its middle.
        const float width = b.to - b.from;
        Image* img =
            Raw(Panel(b.name, r, kCentre, {(b.from + b.to) / 2, 0}, {width - 4, kRowHeight}, b.color));
        img->cornerRadius = 8;
        Label("Label", img->transform(), b.label, 50, kCentre, {}, {width, kRowHeight});
    }
    // The pivot is an empty point. The needle is two pointers on its line, one above the row and
    // one below, aimed at the band it stands on: neither covers a band's label.
    GameObject* pivot = Node("ArrowRotateCenter", r, kCentre, {0, -kNeedleRadius}, {20, 20});
    Transform* p = pivot->transform();
    // Both pointers are children of the pivot, so turning it swings them together. Seen from the
    // row's centre they stand at 60 + 44 = 104 and at -104; being 56 high, each ends 16 units
    // short of the bands.
    Image* above =
        Raw(Panel("Needle", p, kCentre, {0, kNeedleRadius + kRowHeight / 2 + 44}, {64, 56}, kWhite));
    above->sprite = "needle";
    // Turned half round to point down at the row; the lower pointer uses the same sprite unturned.
    above->transform()->SetLocalRotation(platform::Quaternion::Euler(0, 0, 180));
    Raw(Panel("Pointer", p, kCentre, {0, kNeedleRadius - kRowHeight / 2 - 44}, {64, 56}, kWhite))->sprite =
        "needle";
    return p;
}

// A wide button with a small caption above a big amount; returns the amount's label.
Text* AmountButton(Button* b, const char* caption) {
    Label("Caption", b->transform(), caption, 48, kTop, {0, -40}, {600, 60});
    // The button's own label becomes the amount, so the text given to MakeButton shows until
    // another is written to it.
    Text* amount = ButtonLabel(b);
    amount->fontSize = 80;
    amount->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {0, -24};
    return amount;
}

// The coin icon and a number beside it.
Text* CoinLine(Transform* parent, const char* name, Vector2 pos) {
    GameObject* line = Node(name, parent, kCentre, pos, {520, 110});
    Image* icon = Raw(Panel("CoinIcon", line->transform(), {0, 0.5f}, {60, 0}, {90, 90}, kOrange));
    icon->sprite = "coin";
    // Half of the icon's side of 90, which rounds the square into a disc.
    icon->cornerRadius = 45;
    Text* text = Label("Text", line->transform(), "0", 72, kCentre, {50, 0}, {400, 110});
    text->alignment = TextAnchor::Left;
    return text;
}

// A caption on the left and a value on the right; returns the value.
Text* ValueLine(Transform* parent, const char* name, const char* caption, float y) {
    // The joined name is a temporary that lives to the end of this statement, which covers the
    // Label call. Caption and value span x -400 to 60 and 80 to 380, so they stay 20 units apart.
    Text* c =
        Label((std::string(name) + "Caption").c_str(), parent, caption, 56, kCentre, {-170, y}, {460, 90});
    c->alignment = TextAnchor::Left;
    Text* v = Label(name, parent, "0", 64, kCentre, {230, y}, {300, 90});
    v->alignment = TextAnchor::Right;
    v->color = kBand5;
    return v;
}

GameObject* Result(Transform* parent) {
    GameObject* root = Root("UIResult", parent);
    const DialogParts dialog = Dialog(root, {960, 1500}, "STAGE CLEAR");
    Transform* p = dialog.panel->transform();
    Text* title = dialog.title;
    title->color = kBand5;

    // The reward view from UITemplate, a different class from the global UIReward that the Reward
    // builder adds.
    auto* view = root->AddComponent<UITemplate::UIReward>();
    view->_holdCoinView = CoinLine(p, "HoldCoin", {0, 470});
    // This text is linked to UIResult further down, not to the reward view like the other two
    // amounts.
    Text* bonus = ValueLine(p, "ClearBonus", "CLEAR BONUS", 350);
    view->_baseCoinView = ValueLine(p, "BaseCoin", "REWARD", 250);

    GameObject* rouletteObj = Node("RouletteRoot", p, kCentre, {0, 50}, {700, 160});
    Transform* pivot = RouletteRow(rouletteObj->transform(), {0, 0});
    // The roulette component sits on the row's own node here, while Fail puts its Roulette on the
    // screen's root.
    auto* roulette = rouletteObj->AddComponent<RatioRoulette>();
    roulette->_view._arrowRotateCenter = pivot;

    // One button serves two components: the roulette holds it as its stop button, and the reward
    // view holds the amount label on it.
    Button* stop = MakeButton("StopButton", p, "0", kCentre, {0, -220}, {660, 220}, kOrange);
    view->_adCoinView = AmountButton(stop, "STOP & WATCH AD");
    roulette->_view._stopButton = stop;
    view->_roulette = roulette;

    Button* get = MakeButton("GetCoinButton", p, "NEXT", kCentre, {0, -460}, {460, 140}, kGrey);
    view->_getCoinButton = get;

    auto* ui = root->AddComponent<UIResult>();
    ui->_titleText = title->gameObject();
    ui->_coinNumText = bonus;
    ui->_nextBtnText = ButtonLabel(get);
    ui->_uiReward = view;
    return root;
}

GameObject* Fail(Transform* parent) {
    GameObject* root = Root("UIFail", parent);
    Transform* p = Dialog(root, {960, 1300}, "FAILED").panel->transform();

    auto* roulette = root->AddComponent<Roulette>();
    // Roulette holds the base and ad amount texts itself, with no reward view between it and the
    // screen.
    roulette->_baseCoinText = ValueLine(p, "BaseCoin", "BONUS", 360);
    GameObject* rouletteObj = Node("RouletteRoot", p, kCentre, {0, 150}, {700, 160});
    roulette->_view._arrowRotateCenter = RouletteRow(rouletteObj->transform(), {0, 0});

    Button* ads = MakeButton("AdsBtn", p, "+0", kCentre, {0, -140}, {660, 220}, kOrange);
    roulette->_adCoinView = AmountButton(ads, "STOP & WATCH AD");
    Button* next = MakeButton("NextBtn", p, "NEXT", kCentre, {0, -390}, {460, 140}, kGrey);

    auto* ui = root->AddComponent<UIFail>();
    ui->_ui.NextBtn = next;
    ui->_ui.AdsBtn = ads;
    ui->_ui._roulette = roulette;
    return root;
}

GameObject* Revive(Transform* parent) {
    GameObject* root = Root("UIRevive", parent);
    Transform* p = Dialog(root, {900, 1000}, "CONTINUE?").panel->transform();
    Label("Message", p, "Watch a video to keep playing", 56, kCentre, {0, 170}, {820, 150});
    auto* ui = root->AddComponent<UIRevive>();
    ui->AdsBtn = MakeButton("AdsBtn", p, "REVIVE", kCentre, {0, -60}, {620, 180}, kGreen);
    // A child of the button, so it moves along with it.
    Label("AdMark", ui->AdsBtn->transform(), "AD", 44, kTopRight, {-60, -36}, {90, 50})->color = kOrange;
    ui->NextBtn = MakeButton("NextBtn", p, "NO THANKS", kCentre, {0, -300}, {460, 130}, kGrey);
    return root;
}

GameObject* Reward(Transform* parent) {
    GameObject* root = Root("UIReward", parent);
    Transform* p = Dialog(root, {900, 1040}, "REWARD!").panel->transform();
    Label("Message", p, "You earned a reward", 60, kCentre, {0, 220}, {820, 90});
    auto* ui = root->AddComponent<UIReward>();
    // The three buttons are created together at separate heights, and this builder hides none of
    // them.
    ui->AdsBtn = MakeButton("AdsBtn", p, "WATCH AD", kCentre, {0, 30}, {620, 170}, kOrange);
    ui->NoThanksBtn = MakeButton("NoThanksBtn", p, "NO THANKS", kCentre, {0, -160}, {460, 120}, kGrey);
    ui->NextBtn = MakeButton("NextBtn", p, "NEXT", kCentre, {0, -350}, {500, 150}, kGreen);
    return root;
}

GameObject* NextReward(Transform* parent) {
    GameObject* root = Root("UINextReward", parent);
    Transform* p = Dialog(root, {900, 800}, "NEXT REWARD").panel->transform();
    Label("Message", p, "Keep playing to unlock it", 58, kCentre, {0, 60}, {820, 90});
    auto* ui = root->AddComponent<UINextReward>();
    ui->NextBtn = MakeButton("NextBtn", p, "NEXT", kCentre, {0, -220}, {500, 150}, kGreen);
    return root;
}

GameObject* RewardPopup(Transform* parent) {
    GameObject* root = Root("UIRewardPopup", parent);
    const DialogParts dialog = Dialog(root, {900, 900}, "BONUS REWARD");
    dialog.title->fontSize = 76;
    Transform* p = dialog.panel->transform();
    Label("Message", p, "Watch a video for a bonus", 58, kCentre, {0, 150}, {820, 150});
    auto* ui = root->AddComponent<UIRewardPopup>();
    ui->AdsBtn = MakeButton("AdsBtn", p, "WATCH AD", kCentre, {0, -60}, {620, 170}, kOrange);
    ui->NoThanksBtn = MakeButton("NoThanksBtn", p, "NO THANKS", kCentre, {0, -270}, {460, 120}, kGrey);
    return root;
}

GameObject* SuggestReward(Transform* parent) {
    // A banner below the heads-up rows; it leaves the rest of the shop touchable.
    GameObject* root = Root("UISuggestReward", parent);
    Image* panel = Panel("Panel", root->transform(), kTop, {0, -560}, {860, 200}, kPanel);
    panel->cornerRadius = 40;
    // Shifted 40 units left, away from the close button in the panel's corner.
    Label("Message", panel->transform(), "A free reward is waiting!", 48, kCentre, {-40, 0}, {700, 90});
    auto* ui = root->AddComponent<UISuggestReward>();
    ui->CloseBtn = MakeButton("CloseBtn", panel->transform(), "X", kTopRight, {-60, -60}, {90, 90}, kGrey);
    return root;
}

}  // namespace

namespace ScreenTemplates {

// Each call returns a new map. The builders have internal linkage, but their addresses can be
// called from outside the file. A new builder needs an entry here to be found by its UIList value.
std::map<UIList, Template> ResultMap() {
    return {
        {UIList::Result, &Result},
        {UIList::Reward, &Reward},
        {UIList::NextReward, &NextReward},
        {UIList::RewardPopup, &RewardPopup},
        {UIList::SuggestReward, &SuggestReward},
        {UIList::Fail, &Fail},
        {UIList::Revive, &Revive},
    };
}

}  // namespace ScreenTemplates
