/*
 * Draws the simulated network's ads by polling: Create builds the widgets once, hidden, and Update
 * then asks the network each frame what is showing and matches the widgets to it. The ad's state
 * stays in the network's views; the overlay holds references to its widgets, the ad last drawn in
 * _shown and a flag for the one-time configuration. Input goes the other way: the close control
 * closes _shown, a banner tap goes to the network's banner, and a later Update hides what has
 * closed.
 */
#include "screens/AdOverlayView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "screens/UILayout.h"
#include "telemetry/AdNetwork.h"
#include "telemetry/SimulatedAdNetwork.h"
#include "telemetry/SimulatedAdView.h"

namespace {

using platform::Color;
using platform::Vector2;
using namespace UILayout;

constexpr Color kInterstitial = Color::Hex(0x101827), kRewarded = Color::Hex(0x1e1b4b);

// Assigns only on a difference, since Update calls this every frame with mostly unchanged text. A
// missing text is skipped.
void SetText(platform::ui::Text* t, const char* s) {
    if (t && t->text != s) t->text = s;
}

}  // namespace

AdOverlayView* AdOverlayView::Create(bool playerCloses) {
    platform::GameObject* root = platform::GameObject::Create("AdOverlay");
    platform::DontDestroyOnLoad(root);
    root->AddComponent<platform::ui::Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<platform::ui::RectTransform>()->Stretch();
    auto* view = root->AddComponent<AdOverlayView>();
    view->PlayerCloses = playerCloses;
    view->Build();
    return view;
}

// Null when no network is set or the current one is of another type; callers then treat it as
// having no ads.
SimulatedAdNetwork* AdOverlayView::Network() {
    return dynamic_cast<SimulatedAdNetwork*>(AdNetwork::Current());
}

void AdOverlayView::Build() {
    platform::Transform* t = transform();
    platform::GameObject* full = Root("FullScreenAd", t);
    platform::Transform* f = full->transform();
    platform::ui::Image* cover = FullPanel("Cover", f, kInterstitial);  // blocks every touch beneath
    platform::ui::Image* badge = Panel("Badge", f, kTopLeft, {100, -90}, {130, 72}, kOrange);
    // Decorations give up raycasts so that a touch on them is left to the cover behind.
    badge->raycastTarget = false;
    Label("Text", badge->transform(), "AD", 48, kCentre, {}, {130, 72});
    platform::ui::Text* title = Label("Title", f, "", 84, kCentre, {0, 470}, {960, 120});
    platform::ui::Image* art = Panel("Art", f, kCentre, {0, 40}, {820, 620}, kBlue);
    art->cornerRadius = 56;
    art->raycastTarget = false;
    platform::ui::Image* sun = Panel("Sun", art->transform(), kCentre, {0, 90}, {260, 260}, kOrange);
    sun->sprite = "coin";
    sun->raycastTarget = false;
    Label("Pitch", art->transform(), "Build the biggest shop in town!", 64, kBottom, {0, 120}, {740, 170});
    platform::ui::Text* hint = Label("Hint", f, "", 56, kBottom, {0, 420}, {960, 90});
    platform::ui::Image* bar = Panel("Progress", f, kBottom, {0, 300}, {820, 30}, kGrey);
    bar->cornerRadius = 15;
    bar->raycastTarget = false;
    platform::ui::Image* fill = FullPanel("Fill", bar->transform(), kGreen);
    fill->cornerRadius = 15;
    fill->raycastTarget = false;
    platform::ui::Text* countdown = Label("Countdown", f, "", 64, kTopRight, {-110, -100}, {150, 110});
    // Shares the countdown's corner. Update blanks the countdown in the same pass that shows this
    // button, so the two do not overlap.
    platform::ui::Button* close = MakeButton("Close", f, "X", kTopRight, {-110, -100}, {140, 140}, kGrey);
    // The listener holds a checked reference, so a click after the overlay is gone does nothing.
    close->onClick.Add([self = platform::Ref<AdOverlayView>(this)] {
        if (self) self->OnClose();
    });
    close->gameObject()->SetActive(false);
    // Both the ad and its close control start hidden; Update turns them on when the network has
    // something to show.
    full->SetActive(false);

    platform::ui::Image* banner = Panel("Banner", t, kBottom, {0, 84}, {1080, 168}, Color::Hex(0xf8fafc));
    banner->cornerRadius = 0;
    platform::ui::Image* bannerBadge =
        Panel("Badge", banner->transform(), {0, 0.5f}, {80, 0}, {100, 60}, kOrange);
    bannerBadge->raycastTarget = false;
    bannerBadge->cornerRadius = 12;
    Label("Text", bannerBadge->transform(), "AD", 40, kCentre, {}, {100, 60});
    platform::ui::Text* bannerText =
        Label("Text", banner->transform(), "Open your own shop today!", 50, kCentre, {60, 0}, {880, 120});
    bannerText->color = Color::Hex(0x1f2937);
    bannerText->outline = Color{0, 0, 0, 0};
    // The whole banner is the button; its badge takes no raycasts, so a tap there counts as well.
    banner->gameObject()->AddComponent<platform::ui::Button>()->onClick.Add(
        [self = platform::Ref<AdOverlayView>(this)] {
            if (self) self->OnBannerTap();
        });
    banner->gameObject()->SetActive(false);

    _full = full;
    _banner = banner->gameObject();
    _cover = cover;
    _progress = fill;
    _title = title;
    _countdown = countdown;
    _hint = hint;
    _close = close;
}

void AdOverlayView::Update() {
    SimulatedAdNetwork* net = Network();
    // Without a network the flag stays false, so this is tried again each frame until one is
    // present.
    if (net && PlayerCloses && !_configured) {
        // Before any ad shows: the views copy the switch when they are made.
        SimulatedAdNetwork::Config c = net->GetConfig();
        if (c.AutoClose) {
            c.AutoClose = false;
            net->SetConfig(c);
        }
        // Set even when AutoClose was already off, so the configuration is read once and not on
        // every frame.
        _configured = true;
    }
    SimulatedAdView* ad = net ? net->ShowingAd() : nullptr;
    // A closed ad counts as none, even if the network still returns it, so the cover goes away and
    // the banner may come back in this same frame.
    if (ad && ad->IsClosed()) ad = nullptr;
    // Remembered for OnClose, which acts on the ad the player was looking at.
    _shown = ad;
    if (platform::GameObject* full = _full.get()) {
        // SetActive is called only on a change, here and for the close control and the banner
        // below.
        if (full->activeSelf() != (ad != nullptr)) full->SetActive(ad != nullptr);
    }
    if (ad) {
        const bool rewarded = ad->Kind == AdUnit::RewardedVideo;
        if (platform::ui::Image* cover = _cover.get()) cover->color = rewarded ? kRewarded : kInterstitial;
        SetText(_title.get(), rewarded ? "Rewarded video" : "Sponsored");
        // Held at zero, so an ad that waits past its end for the close control never shows a
        // negative time. With a length of 15 and 12.3 elapsed, 2.7 is left and the countdown reads
        // 3.
        const float left = std::max(0.0f, ad->Length - ad->Elapsed());
        const bool canClose = ad->CanClose();
        if (platform::ui::Text* cd = _countdown.get()) {
            // Whole seconds still to play; the text only changes when the number does.
            char buf[16];
            std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(left)));
            SetText(cd, canClose ? "" : buf);
        }
        // An ad of zero length gets a full bar, which also avoids dividing by zero.
        if (platform::ui::Image* p = _progress.get())
            p->fillAmount = ad->Length > 0 ? std::clamp(ad->Elapsed() / ad->Length, 0.0f, 1.0f) : 1.0f;
        SetText(_hint.get(), rewarded ? (canClose ? "Reward earned! Tap X to go back"
                                                  : "Watch to the end to earn your reward")
                                      : (canClose ? "Tap X to go back" : ""));
        if (platform::ui::Button* close = _close.get())
            if (close->gameObject()->activeSelf() != canClose) close->gameObject()->SetActive(canClose);
    }
    SimulatedAdView* banner = net ? net->Banner() : nullptr;
    // The banner gives way while a full-screen ad is up and returns once that ad is gone, if it is
    // still visible and open.
    const bool showBanner = banner && banner->Visible && !banner->IsClosed() && !ad;
    if (platform::GameObject* b = _banner.get())
        if (b->activeSelf() != showBanner) b->SetActive(showBanner);
}

// Asks CanClose again at the tap, because _shown and the button's state date from the last Update
// and the ad may have gone since.
void AdOverlayView::OnClose() {
    SimulatedAdView* ad = _shown.get();
    if (ad && ad->CanClose()) ad->Close();
}

// Takes the banner from the network at the moment of the tap; no reference to it is kept between
// frames.
void AdOverlayView::OnBannerTap() {
    SimulatedAdNetwork* net = Network();
    if (SimulatedAdView* banner = net ? net->Banner() : nullptr) banner->Click();
}

platform::ui::Button* AdOverlayView::CloseButton() const { return _close.get(); }

// These three read activeInHierarchy, so a widget that is on itself but sits under an inactive
// parent counts as not shown.
bool AdOverlayView::FullScreenShown() const { return _full && _full->activeInHierarchy(); }
bool AdOverlayView::CloseShown() const { return _close && _close->gameObject()->activeInHierarchy(); }
bool AdOverlayView::BannerShown() const { return _banner && _banner->activeInHierarchy(); }

// Leaves out untouched when it returns false, so callers must check the result first.
bool AdOverlayView::BannerRect(platform::ui::Rect& out) const {
    if (!BannerShown()) return false;
    const auto* rt = _banner->GetComponent<platform::ui::RectTransform>();
    if (!rt) return false;
    out = rt->GetCanvasRect();
    return true;
}
