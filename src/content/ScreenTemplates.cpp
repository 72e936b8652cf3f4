/*
 * Builds the game's screens in code. Each template makes a root under the given parent, lays out
 * panels, labels and buttons with the UILayout helpers, adds the screen's component and stores in
 * its fields the widgets it works with. Map gathers these templates with the daily and result
 * ones, so a screen can be made from its key alone. No template sets a click handler: that is left
 * to the components. Offsets are measured from an anchor to the widget's centre with y growing
 * upwards, so those from a top anchor are negative.
 */
#include "content/ScreenTemplates.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "screens/UICoin.h"
#include "screens/UIGaming.h"
#include "screens/UIIdleCash.h"
#include "screens/UILayout.h"
#include "screens/UIOffline.h"
#include "screens/UISettings.h"
#include "screens/UISkin.h"
#include "screens/UITitle.h"
#include "screens/UIWelcomeBonus.h"

using platform::GameObject;
using platform::Transform;
using platform::Vector2;
using namespace platform::ui;
using namespace UILayout;

namespace {

// An on/off switch: a button with an "On" and an "Off" look.
BtnOnOff Switch(const char* name, Transform* parent, const char* caption, Vector2 pos) {
    // With pos.x = 0 the caption's box spans -400 to 20 and the button 90 to 390, so a row fits a
    // panel 900 wide without the two touching.
    Label((std::string(name) + "Caption").c_str(), parent, caption, 64, kCentre, {pos.x - 190, pos.y},
          {420, 120})
        ->alignment = TextAnchor::Left;
    Button* b = MakeButton(name, parent, "", kCentre, {pos.x + 240, pos.y}, {300, 140}, kGrey);
    BtnOnOff s;
    s.Btn = b;
    // Both looks are built and neither is hidden here: showing one of them is up to the user of
    // the returned struct. Their raycastTarget is off so that a touch goes to the button beneath.
    Image* on = FullPanel("On", b->transform(), kGreen);
    on->cornerRadius = 36;
    on->raycastTarget = false;
    Label("Text", on->transform(), "ON", 60, kCentre, {}, {300, 140});
    Image* off = FullPanel("Off", b->transform(), kGrey);
    off->cornerRadius = 36;
    off->raycastTarget = false;
    Label("Text", off->transform(), "OFF", 60, kCentre, {}, {300, 140});
    s._onImgObj = on->gameObject();
    s._offImgObj = off->gameObject();
    return s;
}
}  // namespace

namespace ScreenTemplates {

// Builds a new map on each call. The skin view is filed under the Shop key.
std::map<UIList, Template> Map() {
    std::map<UIList, Template> map = {
        {UIList::Coin, &Coin},         {UIList::Title, &Title},
        {UIList::Gaming, &Gaming},     {UIList::Settings, &Settings},
        {UIList::Shop, &Skin},         {UIList::Offline, &Offline},
        {UIList::IdleCash, &IdleCash}, {UIList::WelcomeBonus, &WelcomeBonus},
    };
    // merge takes over only keys that are not in the map yet, so an entry listed above wins over a
    // daily or result entry with the same key.
    map.merge(DailyMap());
    map.merge(ResultMap());
    return map;
}

GameObject* Coin(Transform* parent) {
    GameObject* root = Root("UICoin", parent);
    Image* bar = Panel("CoinBar", root->transform(), kTop, {0, -110}, {460, 120}, kPanel);
    bar->raycastTarget = false;  // the counter never swallows a steering touch
    Image* icon = Panel("CoinIcon", bar->transform(), {0, 0.5f}, {70, 0}, {96, 96}, kOrange);
    icon->sprite = "coin";
    icon->cornerRadius = 48;
    icon->raycastTarget = false;
    // In the 460 wide bar the icon covers 22 to 118 and this box 120 to 440, so a wider icon or
    // text box would make them overlap.
    Text* text = Label("CoinText", bar->transform(), "0.00", 72, kCentre, {50, 0}, {320, 110});
    auto* ui = root->AddComponent<UICoin>();
    ui->_coinview = text;
    ui->CoinIcon = icon->transform();
    return root;
}

GameObject* Title(Transform* parent) {
    GameObject* root = Root("UITitle", parent);
    Transform* t = root->transform();
    // The coin counter holds the top centre (x 310 to 770): the buttons keep to the corners.
    Text* level = Label("TLevel", t, "LEVEL 1", 80, kTop, {0, -260}, {480, 110});
    // A 260 wide button centred 160 from the edge covers 30 to 290, which clears the counter's
    // left end at 310. The right-hand buttons mirror this.
    Button* retry = MakeButton("RetryButton", t, "RETRY", kTopLeft, {160, -110}, {260, 130}, kBlue);
    Button* settings = MakeButton("SettingButton", t, "SETTINGS", kTopRight, {-160, -110}, {260, 130}, kBlue);
    Button* skin = MakeButton("SkinButton", t, "SKINS", kTopRight, {-160, -260}, {260, 130}, kOrange);
    // One letter size for the corner buttons, small enough for the longest of them.
    for (Button* b : {retry, settings, skin}) ButtonLabel(b)->fontSize = 44;
    Button* begin = MakeButton("GameBeginButton", t, "TAP TO START", kBottom, {0, 420}, {640, 170}, kGreen);
    Text* hint = Label("StartHint", t, "Touch and drag to move", 60, kBottom, {0, 300}, {900, 90});
    auto* ui = root->AddComponent<UITitle>();
    ui->_uiTitle.GameBeginButton = begin->gameObject();
    ui->_uiTitle.SettingButton = settings;
    ui->RetryButton = retry;
    ui->SkinButton = skin;
    ui->TLevel = level;
    ui->_activeData.NonActiveOnStartGameObjs = {hint->gameObject()};
    return root;
}

GameObject* Gaming(Transform* parent) {
    GameObject* root = Root("UIGaming", parent);
    Image* back = Panel("Progress", root->transform(), kTop, {0, -380}, {700, 36}, kPanel);
    back->raycastTarget = false;
    Image* gauge = FullPanel("ProgressGauge", back->transform(), kGreen);
    gauge->raycastTarget = false;
    gauge->cornerRadius = 18;
    auto* ui = root->AddComponent<UIGaming>();
    ui->_view.ProgressGauge = gauge;
    // The gauge appears with the play.
    ui->_activeData.NonActiveOnAwakeObjs = {back->gameObject()};
    // Both lists hold the back panel and not the gauge, which is its child and so hides and shows
    // with it.
    ui->_activeData.ActiveOnStartGameObjs = {back->gameObject()};
    return root;
}

GameObject* Settings(Transform* parent) {
    GameObject* root = Root("UISettings", parent);
    const DialogParts dialog = Dialog(root, {900, 1400}, "SETTINGS");
    Button* guardBtn = dialog.guard;
    // The widgets hang from the panel and not from the root, so the offsets below are measured
    // inside the 900 by 1400 dialog.
    Transform* p = dialog.panel->transform();
    auto* ui = root->AddComponent<UISettings>();
    ui->_btnSound = Switch("BtnSound", p, "Sound", {0, 380});
    ui->_btnVibration = Switch("BtnVibration", p, "Vibration", {0, 210});
    ui->_btnPP = MakeButton("BtnPP", p, "Privacy Policy", kCentre, {0, 20}, {700, 130}, kBlue);
    ui->_btnToU = MakeButton("BtnToU", p, "Terms of Use", kCentre, {0, -140}, {700, 130}, kBlue);
    ui->_btnLisence = MakeButton("BtnLisence", p, "Licenses", kCentre, {0, -300}, {700, 130}, kBlue);
    // Set apart from the links: closing is not one of them.
    ui->_btnClose = MakeButton("BtnClose", p, "CLOSE", kBottom, {0, 120}, {500, 140}, kGrey);
    ui->_tapGuard = guardBtn;
    return root;
}

GameObject* Skin(Transform* parent) {
    GameObject* root = Root("UISkin", parent);
    MakeModal(root);
    // Above the banner along the bottom of the screen; the avatar shows in the band above it.
    const float height = kSkinPanelTop - kSkinPanelBottom;
    // Panel is placed by its centre: the height is 1300 - 220 = 1080, so the centre lies at 220 +
    // 540 = 760 and the edges fall exactly on the two constants.
    Image* panel = Panel("Panel", root->transform(), kBottom, {0, kSkinPanelBottom + height / 2},
                         {1000, height}, kPanel);
    Transform* p = panel->transform();
    auto* ui = root->AddComponent<UISkin>();
    // Three buttons to a row: i % 3 picks x = -300, 0 or 300, and i / 3 picks y = 330 or 50.
    // Button 4 lands at (0, 50). More than six a page would start a third row at y = -230, on top
    // of the paging buttons and dots at -170.
    for (int i = 0; i < kSkinButtonsPerPage; ++i) {
        const float x = -300.0f + 300.0f * static_cast<float>(i % 3);
        const float y = 330.0f - 280.0f * static_cast<float>(i / 3);
        Button* b =
            MakeButton(("Skin" + std::to_string(i)).c_str(), p, "", kCentre, {x, y}, {260, 260}, kGrey);
        BtnShop s;
        s.Btn = b;
        Image* on = FullPanel("Unlocked", b->transform(), kBlue);
        on->cornerRadius = 36;  // the button's own
        on->raycastTarget = false;
        Image* sel = Panel("Selected", b->transform(), kBottom, {0, 20}, {200, 16}, kGreen);
        sel->raycastTarget = false;
        Text* ad = Label("Ad", b->transform(), "AD", 44, kTopRight, {-40, -30}, {80, 50});
        ad->color = kOrange;
        Text* lock = Label("Locked", b->transform(), "LOCKED", 36, kBottom, {0, 50}, {240, 50});
        // The name label stays on top of the looks, above the lock line.
        Text* name = ButtonLabel(b);
        name->fontSize = 46;
        // The name covers -35 to 95 around the button's centre and the lock line -105 to -55, so
        // the two never share a line.
        name->gameObject()->GetComponent<RectTransform>()->Place(kCentre, {0, 30}, {240, 130});
        // The label came with the button, ahead of the looks among its siblings. Without this the
        // Unlocked panel would be drawn over the name.
        name->transform()->SetAsLastSibling();
        s._onObjList = {on->gameObject()};
        s._offObjList = {lock->gameObject()};
        s._selectObList = {sel->gameObject()};
        s._adObjList = {ad->gameObject()};
        // The list takes a copy, so the struct must be complete by now. The place in the list is
        // the button's index on the page.
        ui->_btnSkinList.push_back(s);
    }
    ui->_btnPageing = {MakeButton("PagePrev", p, "<", kCentre, {-390, -170}, {150, 150}, kBlue),
                       MakeButton("PageNext", p, ">", kCentre, {390, -170}, {150, 150}, kBlue)};
    GameObject* dots = Node("Dots", p, kCentre, {0, -170}, {560, 60});
    Image* dotTemplate = Panel("Dot", dots->transform(), {0, 0.5f}, {30, 0}, {36, 36}, kGrey);
    dotTemplate->cornerRadius = 18;
    ui->_pageingDot = dotTemplate->gameObject();
    // Captures nothing, so it can be called after this function has returned. Dots stand 50 apart
    // around the middle: three get x = -50, 0 and 50, four get -75, -25, 25 and 75. Up to eleven
    // fit the 560 wide row (500 + 36 = 536).
    ui->_makePageingDot = [](Transform* parent, int index, int count) {
        // The row of dots is centred under the skins.
        const float x = 50.0f * (static_cast<float>(index) - static_cast<float>(count - 1) / 2);
        Image* off = Panel("Dot", parent, kCentre, {x, 0}, {36, 36}, kGrey);
        off->cornerRadius = 18;
        off->raycastTarget = false;
        Image* on = FullPanel("On", off->transform(), kWhite);
        on->cornerRadius = 18;
        on->raycastTarget = false;
        BtnOnOff d;
        // Only the white look is returned. The grey dot stays in place and is what shows while the
        // white one is hidden.
        d._onImgObj = on->gameObject();
        return d;
    };
    ui->_skinDiscription = Label("Discription", p, "", 46, kCentre, {0, -320}, {920, 100});
    ui->_btnClose = MakeButton("BtnClose", p, "CLOSE", kBottom, {0, 80}, {500, 120}, kGrey);
    return root;
}

GameObject* Offline(Transform* parent) {
    GameObject* root = Root("UIOffline", parent);
    // Its own top layer: it covers the game wherever it is opened.
    root->AddComponent<Canvas>()->sortingOrder = 1000;
    // Unlike the plain looks on other screens, the cover does not have its raycastTarget switched
    // off, so touches can stop at it.
    FullPanel("Cover", root->transform(), platform::Color::Hex(0x101320, 0.96f));
    Label("Message", root->transform(), "No internet connection", 72, kCentre, {0, 220}, {1000, 110});
    Label("Detail", root->transform(), "Please check your connection.", 54, kCentre, {0, 110}, {1000, 90});
    Button* retry =
        MakeButton("BtnTryAgain", root->transform(), "TRY AGAIN", kCentre, {0, -120}, {560, 170}, kGreen);
    root->AddComponent<UIOffline>()->_btnTryAgain = retry;
    return root;
}

GameObject* IdleCash(Transform* parent) {
    GameObject* root = Root("UIIdleCash", parent);
    Image* panel = Dialog(root, {900, 1000}, "WELCOME BACK").panel;
    Transform* p = panel->transform();
    // Two components share this root: the view holds the widgets, and UIIdleCash, added last, is
    // given a pointer to the filled view.
    auto* view = root->AddComponent<UITemplate::UIIdleCash>();
    view->_viewRoot = panel->gameObject();
    view->_idleTimeText = Label("IdleTime", p, "", 64, kCentre, {0, 230}, {800, 100});
    view->_coinView = Label("Coins", p, "", 96, kCentre, {0, 90}, {800, 130});
    Button* boost = MakeButton("BoostButton", p, "", kCentre, {0, -130}, {640, 160}, kOrange);
    Label("BoostCaption", boost->transform(), "WATCH AD  x2", 44, kTop, {0, -30}, {600, 50})->raycastTarget =
        false;
    Text* boostLabel = ButtonLabel(boost);
    // Moves the button's own label 20 below the centre to make room for the caption, whose box
    // takes 5 to 55 of the button's 160 from the top.
    boostLabel->transform()->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {0, -20};
    view->_adBoostButton = boost;
    view->_adBoostButtonText = boostLabel;
    view->_getButton = MakeButton("GetButton", p, "GET", kBottom, {0, 130}, {500, 150}, kGreen);
    root->AddComponent<UIIdleCash>()->_uiIdleCash = view;
    return root;
}

GameObject* WelcomeBonus(Transform* parent) {
    GameObject* root = Root("UIWelcomeBonus", parent);
    // The dialog's guard button is not passed on: the claim button is the one widget the component
    // receives.
    Image* panel = Dialog(root, {900, 800}, "WELCOME!").panel;
    Label("Message", panel->transform(), "Thanks for playing.", 60, kCentre, {0, 40}, {800, 100});
    auto* ui = root->AddComponent<UIWelcomeBonus>();
    ui->_btnClaim =
        MakeButton("BtnClaim", panel->transform(), "CLAIM", kBottom, {0, 130}, {500, 150}, kGreen);
    return root;
}

}  // namespace ScreenTemplates
