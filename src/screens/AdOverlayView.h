#pragma once
// The simulated ad network's ads on screen, as a canvas of their own over every screen: a
// full-screen interstitial or rewarded video with its countdown, its progress and, once it may
// be closed, a close control the player taps; and the banner along the bottom while one is
// shown (a tap on it is a click on the ad). Its cover blocks touches on what lies beneath. It
// lives on an object that survives scene loads, since an ad stays up through a scene change.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace platform

class SimulatedAdNetwork;
class SimulatedAdView;

class AdOverlayView : public platform::Component {
  public:
    static constexpr int kSortingOrder = 2000;

    // Builds the overlay in the active scene and keeps it across loads. playerCloses: a
    // full-screen ad waits at its end for the close control instead of closing itself (the
    // network's AutoClose is turned off); a bot or a scripted run leaves it on.
    static AdOverlayView* Create(bool playerCloses);

    bool PlayerCloses = false;

    void Update() override;

    // What is on screen now (tests).
    bool FullScreenShown() const;
    bool CloseShown() const;
    bool BannerShown() const;
    // The banner's rectangle on the screen canvas; false when no banner shows.
    bool BannerRect(platform::ui::Rect& out) const;
    // The close control, as a tap would press it.
    platform::ui::Button* CloseButton() const;

  private:
    void Build();
    void OnClose();
    void OnBannerTap();
    static SimulatedAdNetwork* Network();

    platform::Ref<platform::GameObject> _full, _banner;
    platform::Ref<platform::ui::Image> _cover, _progress;
    platform::Ref<platform::ui::Text> _title, _countdown, _hint;
    platform::Ref<platform::ui::Button> _close;
    platform::Ref<SimulatedAdView> _shown;
    bool _configured = false;
};
