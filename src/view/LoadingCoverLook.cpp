/*
 * Keeps one fade state for the plain cover and one for the logo, moves both on at each paint and
 * then draws what is still visible. The cover objects, their animators and the fade speed are read
 * afresh from the loading manager, and a missing manager hides both covers. Stepping comes before
 * the decision to draw, so a fade runs on beneath an ad and has the right opacity when the ad
 * goes.
 */
#include "view/LoadingCoverLook.h"

#include <algorithm>
#include <cmath>

#include "framework/LoadingManager.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/RenderFrame.h"

namespace view {
namespace {

using platform::Color;
using platform::Vector2;

constexpr Color kCover = Color::Hex(0x1d2433), kLogoBack = Color::Hex(0xffb347);

LoadingManager* Manager() { return KestoUL::Behaviour::SingletonComponent<LoadingManager>::Inst(); }

void Spinner(platform::Canvas2D& c, Vector2 at, float alpha, double now) {
    constexpr int kDots = 8;
    // The lead moves on ten dots a second, a full turn in 0.8 s: at now = 1.25 it is 12 % 8 = 4.
    const int lead = static_cast<int>(now * 10) % kDots;
    for (int i = 0; i < kDots; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kDots;
        // Adding kDots keeps the remainder from going negative: with lead 1 and i 3 it is (1 - 3 +
        // 8) % 8 = 6, so k is 0.25, a small, dim dot.
        const int behind = (lead - i + kDots) % kDots;
        const float k = 1.0f - static_cast<float>(behind) / kDots;
        c.Circle({at.x + 60 * std::sin(a), at.y + 60 * std::cos(a)}, 10 + 6 * k,
                 Color{1, 1, 1, alpha * (0.25f + 0.75f * k)});
    }
}

}  // namespace

void LoadingCoverLook::Step(Fade& f, const platform::GameObject* cover, const platform::Animator* anim,
                            float inTime, float outTime, double now) {
    if (!cover || !cover->activeInHierarchy()) {
        f = Fade{};
        return;
    }
    // A cover that has just become active with no trigger set starts fading in; if both triggers
    // are set, FadeIn wins because it is tested last.
    int dir = f.direction == 0 ? 1 : f.direction;
    if (anim && anim->IsTriggerSet("FadeOut")) dir = -1;
    if (anim && anim->IsTriggerSet("FadeIn")) dir = 1;
    // A turn starts from the opacity reached so far, so a cover reversed at 0.6 fades out from 0.6
    // without a jump.
    if (dir != f.direction) {
        f.direction = dir;
        f.since = now;
        f.from = f.alpha;
    }
    const float time = dir > 0 ? inTime : outTime;
    // A time of zero ends the fade at once, which is how the logo, with an in time of 0, is opaque
    // on its first step.
    const float t = time > 0 ? std::clamp(static_cast<float>(now - f.since) / time, 0.0f, 1.0f) : 1.0f;
    f.alpha = dir > 0 ? f.from + (1 - f.from) * t : f.from * (1 - t);
}

void LoadingCoverLook::Paint(platform::RenderFrame& frame, bool underAd) {
    _spinnerDrawn = false;
    LoadingManager* lm = Manager();
    const double now = platform::Time::unscaledTimeAsDouble();
    // The plain cover's fade time: the animation's half second at the speed the change set.
    const float speed = lm && lm->FadeAnimatorSpeed() > 0 ? lm->FadeAnimatorSpeed() : 1.0f;
    const float fade = LoadingManager::kCoverAnimationSeconds / speed;
    Step(_plain, lm ? lm->FadeObject() : nullptr, lm ? lm->FadeAnimator() : nullptr, fade, fade, now);
    Step(_logo, lm ? lm->FadeLogoObject() : nullptr, lm ? lm->FadeLogoAnimator() : nullptr, 0, kLogoFadeOut,
         now);
    const platform::GameObject* icon = lm ? lm->LoadingObject() : nullptr;
    const bool spinning = icon && icon->activeInHierarchy();
    if ((_plain.alpha <= 0 && _logo.alpha <= 0 && !spinning) || underAd) return;

    platform::Canvas2D& c = frame.canvas();
    const float w = c.width(), h = c.height();
    if (_plain.alpha > 0) c.Rect(0, 0, w, h, kCover.WithAlpha(_plain.alpha));
    if (_logo.alpha > 0) {
        const float a = _logo.alpha;
        c.Rect(0, 0, w, h, kLogoBack.WithAlpha(a));
        c.Circle({w / 2, h * 0.56f}, 170, Color::Hex(0xfff4e0, a));
        c.RoundRect({w / 2, h * 0.56f - 20}, {190, 150}, 30, Color::Hex(0xe76f51, a));
        c.RoundRect({w / 2, h * 0.56f + 60}, {230, 40}, 18, Color::Hex(0x2a9d8f, a));
        platform::TextStyle st;
        st.size = 120;
        st.color = Color{1, 1, 1, a};
        st.outline = Color::Hex(0x9a4a00, a);
        st.outlineWidth = 10;
        c.Text("QUORVALE", {w / 2, h * 0.40f}, st);
        st.size = 52;
        st.outlineWidth = 0;
        st.color = Color::Hex(0x6b3a00, a);
        c.Text("the little shop that grows", {w / 2, h * 0.34f}, st);
    }
    if (spinning) {
        Spinner(c, {w / 2, h * 0.18f}, std::max({_plain.alpha, _logo.alpha, 0.6f}), now);
        _spinnerDrawn = true;
    }
}

}  // namespace view
