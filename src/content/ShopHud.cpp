/*
 * Paints the shop's heads-up layer and keeps the animation state behind it. A coin refresh runs
 * OnCoin, which restarts the counter's roll and pulse and may launch a banknote; the paint methods
 * then work from the time passed since those starts, so the frame rate does not change the speed.
 * Attach supplies the avatar and the stick's nodes, and until then no notes fly and no stick is
 * drawn. The notes aim at the same point where the counter draws its icon.
 */
#include "content/ShopHud.h"

#include <algorithm>
#include <cmath>

#include "content/ShopScene.h"
#include "effects/EffectManager.h"
#include "framework/Easing.h"
#include "numbers/FloatInfinityNumber.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/RenderFrame.h"
#include "session/Const.h"
#include "shop/Human.h"
#include "shop/TouchController.h"

namespace content {
namespace {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

constexpr Color kGold = Color::Hex(0xfbbf24), kGoldDark = Color::Hex(0xb45309);
constexpr Color kCash = Color::Hex(0x4caf50), kCashBand = Color::Hex(0xc8f2c2);
// Seconds a banknote flies. It is shorter than kCountTime (0.7), so a note lands while the number
// is still rolling.
constexpr float kNoteTime = 0.6f;

double Now() { return platform::Time::timeAsDouble(); }

void Coin(platform::Canvas2D& c, Vector2 at, float r) {
    c.Circle({at.x, at.y - r * 0.12f}, r, kGoldDark);
    c.Circle(at, r, kGold);
    c.Ring(at, r * 0.78f, r * 0.64f, kGoldDark.WithAlpha(0.55f));
    platform::TextStyle st;
    st.size = r * 1.05f;
    st.color = kGoldDark;
    c.Text("$", at, st);
}

void DrawNote(platform::Canvas2D& c, Vector2 at, float scale) {
    c.RoundRect(at, Vector2{58, 32} * scale, 5 * scale, kCash);
    c.RoundRect(at, Vector2{16, 32} * scale, 2 * scale, kCashBand);
}

}  // namespace

ShopHud::ShopHud() {
    // The callback captures this, so the destructor must remove it, and a copied or moved object
    // would not be the one it calls.
    _coinToken = Const::CoinRefresh.Add([this] { OnCoin(); });
    // The counter counts up from nothing to the balance when it first shows.
    auto [value, unit] = Const::Coin.GetValueAndUnit();
    _shownFrom = 0;
    _shownTo = value;
    _unit = unit;
    _countStart = Now();
    // Starting from the present balance keeps the first refresh from taking the whole balance for
    // a gain.
    _lastCoin = Const::Coin.Value;
    _label.reserve(16);
}

ShopHud::~ShopHud() { Const::CoinRefresh.Remove(_coinToken); }

std::string ShopHud::SettledCoinLabel() {
    auto [value, unit] = Const::Coin.GetValueAndUnit();
    return Util::FloatInfinityNumber::ToCounterText(value, unit);
}

void ShopHud::Attach(const ShopScene& scene) {
    _avatar = scene.AvatarHuman;
    if (TouchController* touch = TouchController::Inst) {
        auto node = [](const char* name) {
            platform::GameObject* o = platform::GameObject::Create(name);
            o->SetActive(false);
            return o->transform();
        };
        if (!touch->UI_TapRing) touch->UI_TapRing = node("TapRing");
        if (!touch->UI_TapStick) touch->UI_TapStick = node("TapStick");
        _ring = touch->UI_TapRing;
        _knob = touch->UI_TapStick;
        touch->SetTouchClampMag(touch->TouchClampMag());  // sizes the new nodes
    }
}

void ShopHud::OnCoin() {
    // Roll on from what is shown now.
    const float k =
        _countStart >= 0
            ? Util::Easing::cubicOut(std::min(1.0f, static_cast<float>(Now() - _countStart) / kCountTime))
            : 1;
    // Worked out before the fields below are overwritten, so a change in mid-roll does not make
    // the number jump. Rolling from 0 to 100, a refresh after 0.35 s finds k = 1 - 0.5^3 = 0.875
    // and goes on from 87.5.
    const float shown = _shownFrom + (_shownTo - _shownFrom) * k;
    auto [value, unit] = Const::Coin.GetValueAndUnit();
    _shownFrom = shown;
    _shownTo = value;
    _unit = unit;
    _countStart = Now();
    _pulseStart = Now();
    // Coins coming in fly to the counter from the avatar.
    const float coin = Const::Coin.Value;
    // Spending rolls the counter but sends no note, and a gain sends one note whatever its size.
    if (coin > _lastCoin) {
        if (Human* h = _avatar.get()) {
            // The array is a ring: the 49th note takes the slot of the first.
            Note& n = _notes[static_cast<size_t>(_nextNote)];
            _nextNote = (_nextNote + 1) % static_cast<int>(_notes.size());
            const platform::Transform* from = h->rf.MoneyPosTr ? h->rf.MoneyPosTr.get() : h->transform();
            n.fromWorld = from->position();
            n.born = Now();
            // _nextNote has already moved on, so the first note gets (37 % 11 - 5) * 18 = -18 and
            // the second (74 % 11 - 5) * 18 = 54. Values run from -90 to 90 and spread the paths
            // without random numbers.
            n.bulge = ((_nextNote * 37) % 11 - 5) * 18.0f;
            n.live = true;
            // There is no frame to project with here, so PaintHoming finds the canvas point at the
            // first paint.
            n.placed = false;
        }
    }
    _lastCoin = coin;
}

Vector2 ShopHud::CounterIcon(float canvasHeight) { return {540 - 150, canvasHeight - 110}; }

void ShopHud::PaintCounter(platform::RenderFrame& f) {
    platform::Canvas2D& c = f.canvas();
    const float r =
        _countStart >= 0 ? std::min(1.0f, static_cast<float>(Now() - _countStart) / kCountTime) : 1;
    const float value = _shownFrom + (_shownTo - _shownFrom) * Util::Easing::cubicOut(r);
    _label = Util::FloatInfinityNumber::ToCounterText(value, _unit);

    const float top = c.height() - 110;
    const Vector2 icon = CounterIcon(c.height());
    c.RoundRect({540, top - 6}, {380, 116}, 58, Color{0, 0, 0, 0.18f});
    c.RoundRect({540, top}, {380, 116}, 58, Color::Hex(0x1f2937, 0.82f));
    // The pulse grows the icon to 1 + 0.2 sin(1) and holds it there until the next change.
    const float p = std::clamp(static_cast<float>(Now() - _pulseStart) / kPulseTime, 0.0f, 1.0f);
    // _pulseStart begins at -1e9, meaning no pulse yet. Without this test p would be 1 and the
    // icon would show at 1.168 times its size before any change.
    const float scale = _pulseStart > -1e8 ? 1.0f + 0.2f * std::sin(p) : 1.0f;
    Coin(c, icon, 46 * scale);
    platform::TextStyle st;
    st.size = 72;
    st.align = platform::TextAlign::Left;
    st.color = Color{1, 1, 1, 1};
    st.shadow = Color{0, 0, 0, 0.35f};
    c.Text(_label, {icon.x + 72, top}, st);
}

void ShopHud::PaintFlyTexts(platform::RenderFrame& f) {
    platform::Engine* e = platform::Engine::Current();
    if (!e) return;
    platform::Canvas2D& c = f.canvas();
    e->ForEachObject([&](platform::GameObject* o) {
        if (!o->activeInHierarchy()) return;
        const FlyText* t = o->GetComponent<FlyText>();
        if (!t || t->Text.empty()) return;
        // It starts at a point of the shop and rises in canvas units from there.
        Vector2 at;
        if (!f.WorldToCanvas(t->StartPos() + Vector3{0, 2.0f, 0}, at)) return;
        const float rise = o->transform()->localPosition().y - t->StartPos().y;
        // With the next line this keeps the text solid for the first 150 units of rise, half clear
        // at 175 and gone at 200.
        const float k = std::clamp(rise / 200.0f, 0.0f, 1.0f);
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
    const Vector2 target = CounterIcon(c.height());
    for (Note& n : _notes) {
        if (!n.live) continue;
        if (!n.placed) {
            if (!f.WorldToCanvas(n.fromWorld, n.from)) n.from = {540, c.height() / 2};
            n.placed = true;
        }
        const float r = static_cast<float>(Now() - n.born) / kNoteTime;
        if (r >= 1 || r < 0) {
            n.live = false;
            continue;
        }
        // Out to the side first, then pulled ever harder onto the counter.
        const float k = r * r * (3 - 2 * r) * r + (1 - r) * r * 0.3f;
        const Vector2 mid = (n.from + target) * 0.5f + Vector2{n.bulge * 6, 120};
        const Vector2 a = Vector2::Lerp(n.from, mid, k), b = Vector2::Lerp(mid, target, k);
        // A lerp between two lerps follows a quadratic Bezier curve from the start to the counter,
        // bent towards mid.
        const Vector2 p = Vector2::Lerp(a, b, k);
        DrawNote(c, p, 1.1f - 0.4f * r);
    }
}

void ShopHud::PaintStick(platform::RenderFrame& f) {
    const platform::Transform* ring = _ring.get();
    const platform::Transform* knob = _knob.get();
    if (!ring || !knob || !ring->gameObject()->activeInHierarchy()) return;
    platform::Canvas2D& c = f.canvas();
    const Vector3 rp = ring->localPosition(), kp = knob->localPosition();
    // The lower limits keep the stick visible at small node scales: the ring's radius is at least
    // 46 and the knob's 20.
    const float rr = std::max(ring->localScale().x, 40.0f) * 0.5f + 26;
    const float kr = std::max(knob->localScale().x, 20.0f) * 0.5f + 10;
    c.Circle({rp.x, rp.y}, rr, Color{0, 0, 0, 0.16f});
    c.Ring({rp.x, rp.y}, rr, rr - 9, Color{1, 1, 1, 0.75f});
    if (knob->gameObject()->activeInHierarchy()) {
        c.Circle({kp.x, kp.y - 5}, kr, Color{0, 0, 0, 0.2f});
        c.Circle({kp.x, kp.y}, kr, Color{1, 1, 1, 0.92f});
    }
}

void ShopHud::PaintOverlay(platform::RenderFrame& f) {
    // Later calls paint over earlier ones, so the counter stays on top of the arriving notes.
    PaintFlyTexts(f);
    PaintStick(f);
    PaintHoming(f);
    PaintCounter(f);
}

}  // namespace content
