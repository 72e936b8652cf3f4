/*
 * Draws the moving parts of the shop's display from state gathered outside painting: coin events
 * fill a fixed ring of flying notes, and Attach hands over the avatar and the stick's nodes. The
 * walk that draws the fly texts also collects the particle emitters that the front layer draws
 * later in the same frame. PaintBack therefore has to run before PaintFront, with no emitter
 * destroyed in between, as the list holds plain pointers. A note stays in world space until its
 * first paint, when it gets its starting point on the canvas.
 */
#include "view/ShopHud.h"

#include <algorithm>
#include <cmath>

#include "content/ShopScene.h"
#include "effects/EffectManager.h"
#include "effects/KestoEffectManager.h"
#include "effects/ParticleEmitter.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/UiCanvasPainter.h"
#include "play/Const.h"
#include "screens/AdOverlayView.h"
#include "screens/UICoin.h"
#include "screens/UILayout.h"
#include "screens/UIManager.h"
#include "shop/Human.h"
#include "shop/TouchController.h"

namespace view {
namespace {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

constexpr Color kGold = Color::Hex(0xfbbf24), kGoldDark = Color::Hex(0xb45309);
constexpr Color kCash = Color::Hex(0x4caf50), kCashBand = Color::Hex(0xc8f2c2);

double Now() { return platform::Time::timeAsDouble(); }

void DrawNote(platform::Canvas2D& c, Vector2 at, float scale, float degrees = 0, float alpha = 1) {
    c.RoundRect(at, Vector2{58, 32} * scale, 5 * scale, kCash.WithAlpha(alpha), degrees);
    c.RoundRect(at, Vector2{16, 32} * scale, 2 * scale, kCashBand.WithAlpha(alpha), degrees);
}

void DrawCoin(platform::Canvas2D& c, Vector2 at, float r, float alpha) {
    c.Circle({at.x, at.y - r * 0.12f}, r, kGoldDark.WithAlpha(alpha));
    c.Circle(at, r, kGold.WithAlpha(alpha));
}

// Cash of a reward is on its way on the effect layer: it stands for the coins coming in.
bool ParticlesHoming() {
    KestoEffectManager* fx = KestoEffectManager::Inst();
    KestoParticleHoming* h = fx ? fx->ParticleHoming() : nullptr;
    const ParticleEmitter* e = h ? h->_system.get() : nullptr;
    return h && h->IsHoming() && e && e->ParticleCount() > 0;
}

}  // namespace

ShopHud::ShopHud() {
    // The callback captures this, so the destructor has to remove it by its token.
    _coinToken = Const::CoinRefresh.Add([this] { OnCoin(); });
    _lastCoin = Const::Coin.Value;
    _emitters.reserve(8);
}

ShopHud::~ShopHud() { Const::CoinRefresh.Remove(_coinToken); }

Human* ShopHud::Avatar() const { return _avatar.get(); }

void ShopHud::Attach(const content::ShopScene& scene) { Attach(scene.AvatarHuman); }

void ShopHud::Attach(Human* avatar) {
    // Flights in progress are dropped and the coin baseline is taken afresh, so coins gained
    // before the change of avatar send out no notes. This happens even when the method leaves
    // early for want of an avatar or a touch layer; the stick then stays undrawn because both
    // nodes are null.
    _avatar = avatar;
    _ring.Reset();
    _knob.Reset();
    for (Note& n : _notes) n.live = false;
    _lastCoin = Const::Coin.Value;
    TouchController* touch = TouchController::Inst;
    if (!avatar || !touch) return;
    auto node = [](const char* name) {
        platform::GameObject* o = platform::GameObject::Create(name);
        o->SetActive(false);
        return o->transform();
    };
    // A node the touch layer already has is used again, so attaching twice makes no second pair.
    // New nodes start inactive, which keeps the stick hidden until the ring is activated.
    if (!touch->UI_TapRing) touch->UI_TapRing = node("TapRing");
    if (!touch->UI_TapStick) touch->UI_TapStick = node("TapStick");
    _ring = touch->UI_TapRing;
    _knob = touch->UI_TapStick;
    touch->SetTouchClampMag(touch->TouchClampMag());  // sizes the new nodes
}

void ShopHud::OnCoin() {
    // Coins coming in fly to the counter from the avatar, unless reward cash already does.
    const float coin = Const::Coin.Value;
    if (coin > _lastCoin && !ParticlesHoming()) {
        if (Human* h = _avatar.get()) {
            // The slots are used in turn; with all 48 in flight, the next note takes over the
            // oldest one's.
            Note& n = _notes[static_cast<size_t>(_nextNote)];
            _nextNote = (_nextNote + 1) % static_cast<int>(_notes.size());
            const platform::Transform* from = h->rf.MoneyPosTr ? h->rf.MoneyPosTr.get() : h->transform();
            n.fromWorld = from->position();
            n.born = Now();
            // Spreads the notes to both sides by slot, between -90 and 90: with _nextNote already
            // moved on to 1, 37 % 11 is 4, so the bulge is (4 - 5) * 18 = -18.
            n.bulge = ((_nextNote * 37) % 11 - 5) * 18.0f;
            n.live = true;
            n.placed = false;
        }
    }
    // Taken over on a loss too, so that the next gain is measured from the lower amount.
    _lastCoin = coin;
}

Vector2 ShopHud::CounterIcon(float canvasWidth, float canvasHeight) {
    UIManager* ui = UIManager::Inst();
    UICoin* coin = ui ? ui->GetInstance<UICoin>(UIList::Coin) : nullptr;
    platform::Transform* icon = coin ? coin->CoinIcon.get() : nullptr;
    const auto* rect = icon ? icon->gameObject()->GetComponent<platform::ui::RectTransform>() : nullptr;
    if (rect && icon->gameObject()->activeInHierarchy())
        return platform::UiCanvasPainter::Place(*rect, platform::UiFit::Current(canvasWidth, canvasHeight))
            .centre;
    return {canvasWidth / 2, canvasHeight - 110};
}

void ShopHud::PaintFlyTexts(platform::RenderFrame& f) {
    // Cleared before the engine check, so that no pointers from an earlier frame are left for
    // PaintParticles.
    _emitters.clear();
    platform::Engine* e = platform::Engine::Current();
    if (!e) return;
    platform::Canvas2D& c = f.canvas();
    e->ForEachObject([&](platform::GameObject* o) {
        if (!o->activeInHierarchy()) return;
        if (const auto* em = o->GetComponent<ParticleEmitter>();
            em && em->enabled() && em->ParticleCount() > 0)
            _emitters.push_back(em);
        const FlyText* t = o->GetComponent<FlyText>();
        if (!t || t->Text.empty()) return;
        // It starts at a point of the shop and rises in canvas units from there.
        Vector2 at;
        if (!f.WorldToCanvas(t->StartPos() + Vector3{0, 2.0f, 0}, at)) return;
        const float rise = o->transform()->localPosition().y - t->StartPos().y;
        const float k = std::clamp(rise / FlyText::kRise, 0.0f, 1.0f);
        // Opaque for the first three quarters of the rise, then fading: at k = 0.9 the alpha is 1
        // - 0.15 / 0.25 = 0.4.
        const float alpha = 1.0f - std::clamp((k - 0.75f) / 0.25f, 0.0f, 1.0f);
        platform::TextStyle st;
        st.size = 64 + 10 * (1 - k);
        st.color = Color::Hex(0xfde047, alpha);
        st.outline = Color::Hex(0x7c2d12, alpha);
        st.outlineWidth = 6;
        c.Text(t->Text, {at.x, at.y + rise}, st);
    });
}

void ShopHud::PaintHoming(platform::RenderFrame& f) {
    platform::Canvas2D& c = f.canvas();
    bool any = false;
    for (const Note& n : _notes) any = any || n.live;
    if (!any) return;
    const Vector2 target = CounterIcon(c.width(), c.height());
    for (Note& n : _notes) {
        if (!n.live) continue;
        if (!n.placed) {
            // Placed once, so the start doesn't slide with the camera; a point that can't be
            // projected starts from the middle of the canvas.
            if (!f.WorldToCanvas(n.fromWorld, n.from)) n.from = {c.width() / 2, c.height() / 2};
            n.placed = true;
        }
        const float r = static_cast<float>(Now() - n.born) / kNoteTime;
        // A negative r means that the clock has gone back behind the birth time; such a note is
        // ended, not drawn.
        if (r >= 1 || r < 0) {
            n.live = false;
            continue;
        }
        // Out to the side first, then pulled ever harder onto the counter.
        const float k = r * r * (3 - 2 * r) * r + (1 - r) * r * 0.3f;
        const Vector2 mid = (n.from + target) * 0.5f + Vector2{n.bulge * 6, 120};
        // Three blends trace a curve from start to target that bends towards mid without reaching
        // it. At r = 0.5, k is 0.25 + 0.075 = 0.325, so at half time the note is still in the
        // first third of the curve.
        const Vector2 a = Vector2::Lerp(n.from, mid, k), b = Vector2::Lerp(mid, target, k);
        DrawNote(c, Vector2::Lerp(a, b, k), 1.1f - 0.4f * r, n.bulge * (1 - r));
    }
}

void ShopHud::PaintParticles(platform::RenderFrame& f) {
    if (_emitters.empty()) return;
    platform::Canvas2D& c = f.canvas();
    // The emitters work in the screen canvas's units.
    const platform::UiFit fit = platform::UiFit::Current(c.width(), c.height());
    for (const ParticleEmitter* e : _emitters) {
        for (const Particle& p : e->Particles()) {
            if (p.alpha <= 0 || p.size <= 0) continue;
            const Vector2 at = fit.Map({p.position.x, p.position.y});
            const float size = p.size * fit.scale;
            const std::string& sprite = e->SpriteName(p.sprite);
            // size is a coin's diameter but a note's width: DrawNote is 58 wide at scale 1, so a
            // size of 29 gives scale 0.5.
            if (sprite == "coin")
                DrawCoin(c, at, size * 0.5f, p.alpha);
            else
                DrawNote(c, at, size / 58.0f, p.rotation, p.alpha);
        }
    }
}

bool ShopHud::ModalShown() {
    static std::vector<platform::ui::Canvas*> canvases;
    platform::ui::Canvas::ActiveCanvases(canvases);
    // Layers from the ad overlay's up are left out, so an ad alone isn't taken for a modal screen.
    for (const platform::ui::Canvas* c : canvases)
        if (c->sortingOrder >= UILayout::kModalLayer && c->sortingOrder < AdOverlayView::kSortingOrder)
            return true;
    return false;
}

void ShopHud::PaintStick(platform::RenderFrame& f, const AdOverlayView* ads) {
    // Reset first, so each early return below leaves the flag false.
    _stickDrawn = false;
    const platform::Transform* ring = _ring.get();
    const platform::Transform* knob = _knob.get();
    if (!ring || !knob || !ring->gameObject()->activeInHierarchy()) return;
    // Never over an ad or a modal screen: the finger steers on, only the picture goes.
    if ((ads && ads->FullScreenShown()) || ModalShown()) return;
    platform::Canvas2D& c = f.canvas();
    const Vector3 rp = ring->localPosition(), kp = knob->localPosition();
    // The floors keep an unsized node visible: a scale of 0 gives radius 46, a scale of 200 gives
    // 126.
    const float rr = std::max(ring->localScale().x, 40.0f) * 0.5f + 26;
    const float kr = std::max(knob->localScale().x, 20.0f) * 0.5f + 10;
    if (platform::ui::Rect banner; ads && ads->BannerRect(banner)) {
        // Tests the circle's bounding square against the banner. Ring and knob must both be clear,
        // or the whole stick is left out.
        const auto clear = [&](Vector3 p, float r) {
            return p.y - r >= banner.y + banner.height || p.y + r <= banner.y || p.x + r <= banner.x ||
                   p.x - r >= banner.x + banner.width;
        };
        if (!clear(rp, rr) || !clear(kp, kr)) return;
    }
    _stickDrawn = true;
    c.Circle({rp.x, rp.y}, rr, Color{0, 0, 0, 0.16f});
    c.Ring({rp.x, rp.y}, rr, rr - 9, Color{1, 1, 1, 0.75f});
    if (knob->gameObject()->activeInHierarchy()) {
        c.Circle({kp.x, kp.y - 5}, kr, Color{0, 0, 0, 0.2f});
        c.Circle({kp.x, kp.y}, kr, Color{1, 1, 1, 0.92f});
    }
}

void ShopHud::PaintBack(platform::RenderFrame& f) { PaintFlyTexts(f); }

void ShopHud::PaintFront(platform::RenderFrame& f, const AdOverlayView* ads) {
    PaintStick(f, ads);
    PaintHoming(f);
    PaintParticles(f);
}

void ShopHud::PaintOverlay(platform::RenderFrame& f) {
    PaintBack(f);
    PaintFront(f);
}

}  // namespace view
