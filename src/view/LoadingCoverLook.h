#pragma once
// The loading manager's covers drawn over everything: the plain cover of a scene change fading in
// and out over the change's fade time, with a spinner while the loading icon shows, and the logo
// cover of the launch, opaque at once and fading out over a second. The fades follow the
// covers' "FadeIn" / "FadeOut" triggers on the unscaled clock.
#include "platform/render/ScenePainter.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace view {

class LoadingCoverLook final : public platform::ScenePainter {
  public:
    void PaintOverlay(platform::RenderFrame& frame) override { Paint(frame, false); }
    // underAd: a full-screen ad is up; the fades go on, but nothing is drawn over the ad.
    void Paint(platform::RenderFrame& frame, bool underAd);
    // The spinner was drawn by the last paint.
    bool SpinnerDrawn() const { return _spinnerDrawn; }

    // The opacity of the plain and of the logo cover as last drawn.
    float CoverAlpha() const { return _plain.alpha; }
    float LogoAlpha() const { return _logo.alpha; }

    static constexpr float kLogoFadeOut = 1.0f;

  private:
    struct Fade {
        int direction = 0;  // 1 in, -1 out, 0 hidden
        double since = 0;
        float from = 0;
        float alpha = 0;
    };
    static void Step(Fade& f, const platform::GameObject* cover, const platform::Animator* anim, float inTime,
                     float outTime, double now);

    Fade _plain, _logo;
    bool _spinnerDrawn = false;
};

}  // namespace view
