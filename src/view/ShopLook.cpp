/*
 * Builds the shop's picture from primitive shapes: the room from the stage layout, then models for
 * the active objects, chosen by the components they hold, and over these the balloons. PaintWorld
 * first records where the characters' piles stand, because carried items are then squeezed towards
 * those points to the drawn spacing. PaintOverlay measures towers with the same spacing, so a
 * balloon sits on the tower as drawn, and it drops a bubble that would overlap a screen element.
 * The working lists are members that are filled anew at each paint; the pile list holds plain
 * pointers and is good for that frame alone.
 */
#include "view/ShopLook.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "numbers/FloatInfinityNumber.h"
#include "persistence/ParameterContainer.h"
#include "persistence/UserData.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mat4.h"
#include "platform/MeshRenderer.h"
#include "platform/NavAgent.h"
#include "platform/Time.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/UiCanvasPainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "screens/UIManager.h"
#include "shop/ActivationFloor.h"
#include "shop/BonusObj.h"
#include "shop/CarryItem.h"
#include "shop/CashRegister.h"
#include "shop/Clerk.h"
#include "shop/ConvertPlayer.h"
#include "shop/Customer.h"
#include "shop/DisplayStand.h"
#include "shop/Human.h"
#include "shop/ItemConverter.h"
#include "shop/ItemGenerator.h"
#include "shop/MoneyStorage.h"
#include "shop/Player.h"
#include "shop/ReleaseFloor.h"
#include "shop/ShopBalloon.h"
#include "shop/StageBase.h"
#include "shop/StorageBase.h"

namespace view {
namespace {

using platform::Color;
using platform::Mat4;
using platform::Quaternion;
using platform::RenderFrame;
using platform::Shape;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

// The palette: clear, friendly colours that read at a glance on a phone.
constexpr Color kFloorA = Color::Hex(0xf3e9d8), kFloorB = Color::Hex(0xe8dcc6);
constexpr Color kPath = Color::Hex(0xd9c9a8);
constexpr Color kWall = Color::Hex(0xfbf3e4), kWallTrim = Color::Hex(0x6d9dc5),
                kWallTop = Color::Hex(0xe0d2b8);
constexpr Color kWood = Color::Hex(0xc98e58), kWoodDark = Color::Hex(0x9a6438);
constexpr Color kSkin = Color::Hex(0xf5cba7), kHair = Color::Hex(0x4a3326);
constexpr Color kMeat = Color::Hex(0xc8553d), kBone = Color::Hex(0xfaf3e3);
constexpr Color kEggGreen = Color::Hex(0x7ed957), kEggRed = Color::Hex(0xef5350);
constexpr Color kBox = Color::Hex(0xd4a373), kTape = Color::Hex(0xe63946);
constexpr Color kCash = Color::Hex(0x4caf50), kCashBand = Color::Hex(0xc8f2c2);
constexpr Color kFloorPlate = Color::Hex(0xffffff), kFloorInner = Color::Hex(0x5aa9e6);
constexpr Color kDark = Color::Hex(0x2f3542);

Mat4 World(const Transform* t) { return Mat4::TRS(t->position(), t->rotation(), t->lossyScale()); }

// A part in a model's frame.
void Part(RenderFrame& f, const Mat4& base, Shape s, Vector3 at, Vector3 size, Color c,
          Quaternion rot = Quaternion::identity()) {
    // size scales the shape before it is turned and placed, so at stays in the units of base and
    // isn't stretched by size.
    f.Add(s, base * Mat4::TRS(at, rot, size), c);
}

Color EggColor(ItemID id) { return id == ItemID::EggRed ? kEggRed : kEggGreen; }

// How tall an item is drawn: a carried tower is drawn with its items touching, this far apart,
// though the hand-over places each one a whole unit above the one before.
float ItemPitch(ItemID id) {
    switch (id) {
        case ItemID::Meat:
            return 0.27f;
        case ItemID::SealedBox:
            return 0.4f;
        default:
            return 0.36f;
    }
}

// Within this distance (across the floor) of a character's pile point a flying item is drawn
// ever closer to the tower's spacing, so that it lands on the drawn tower without a jump.
constexpr float kTowerReach = 1.2f;
// The top of a character's head (and cap) above its feet.
constexpr float kHeadTop = 1.75f;

// Mixes the bits so that neighbouring inputs land far apart, the same input giving the same
// result. The low 16 bits over 65535 run from 0 to 1 with 1 included, which a caller indexing a
// table has to allow for.
float Hash01(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return static_cast<float>(v & 0xffff) / 65535.0f;
}

void PaintItem(RenderFrame& f, const Mat4& m, ItemID id, const platform::Animator* anim) {
    switch (id) {
        case ItemID::Meat:
            // A drumstick lying across: the meat and the bone end.
            Part(f, m, Shape::Sphere, {-0.04f, 0.13f, 0}, {0.3f, 0.24f, 0.26f}, kMeat);
            Part(f, m, Shape::Cylinder, {0.14f, 0.12f, 0}, {0.07f, 0.2f, 0.07f}, kBone,
                 Quaternion::Euler(0, 0, 90));
            Part(f, m, Shape::Sphere, {0.25f, 0.12f, 0.03f}, {0.08f, 0.08f, 0.08f}, kBone);
            Part(f, m, Shape::Sphere, {0.25f, 0.12f, -0.03f}, {0.08f, 0.08f, 0.08f}, kBone);
            break;
        case ItemID::EggGrean:
        case ItemID::EggRed:
            Part(f, m, Shape::Sphere, {0, 0.18f, 0}, {0.27f, 0.35f, 0.27f}, EggColor(id));
            Part(f, m, Shape::Sphere, {-0.05f, 0.25f, -0.06f}, {0.07f, 0.09f, 0.05f}, Color{1, 1, 1, 1});
            break;
        case ItemID::SealedBox: {
            Part(f, m, Shape::Box, {0, 0.18f, 0}, {0.5f, 0.36f, 0.5f}, kBox);
            // The lid closes while the box plays "present_close".
            float open = 0;
            // Outside that state open stays 0 and the lid is shut. Within it the lid starts fully
            // open and closes in 0.6 s: after 0.15 s open is 0.75, an angle of 75 degrees.
            if (anim && anim->currentState() == "present_close")
                open = 1.0f - platform::Mathf::Clamp01(static_cast<float>(anim->stateElapsed()) / 0.6f);
            const float a = 100 * open;
            // The lid turns about the box's back edge at z 0.25: its frame sits on that edge, and
            // the part is shifted by half its depth, about -0.25, to lie over the box.
            Part(f, m * Mat4::TRS({0, 0.37f, 0.25f}, Quaternion::Euler(-a, 0, 0), {1, 1, 1}), Shape::Box,
                 {0, 0.015f, -0.25f}, {0.52f, 0.03f, 0.52f}, kBox.Shade(0.1f));
            Part(f, m, Shape::Box, {0, 0.2f, 0}, {0.1f, 0.38f, 0.52f}, kTape);
            Part(f, m, Shape::Box, {0, 0.36f, -0.14f}, {0.22f, 0.08f, 0.1f}, kTape.Shade(0.2f));
            break;
        }
        default:
            Part(f, m, Shape::Box, {0, 0.15f, 0}, {0.3f, 0.3f, 0.3f}, Color::Hex(0xbbbbbb));
    }
}

void PaintBanknote(RenderFrame& f, const Mat4& m) {
    Part(f, m, Shape::Box, {0, 0.08f, 0}, {0.56f, 0.16f, 0.27f}, kCash);
    // The band is a touch higher and deeper than the note, 0.165 against 0.16, so that their faces
    // don't coincide and flicker.
    Part(f, m, Shape::Box, {0, 0.08f, 0}, {0.12f, 0.165f, 0.275f}, kCashBand);
}

// How a character is dressed.
struct Outfit {
    Color shirt, legs, hat;
    SkinData::Hat style = SkinData::Hat::Cap;
};

Color FromRgb(uint32_t rgb) { return Color::Hex(rgb); }

// The avatar wears the selected skin; an id without an entry wears the first look.
Outfit AvatarOutfit() {
    SkinData skin;
    const ParameterContainer* pc = ParameterContainer::Inst;
    const int32_t id = User::Data::SkinID;
    // With no container, a negative id or one past the end, the default-built entry stays, so
    // there is a look to draw in each case.
    if (pc && id >= 0 && static_cast<size_t>(id) < pc->SkinData.size()) skin = pc->SkinData[id];
    return {FromRgb(skin.Shirt), FromRgb(skin.Trousers), FromRgb(skin.HatColor), skin.HatStyle};
}

void PaintHat(RenderFrame& f, const Mat4& m, const Outfit& o) {
    using Hat = SkinData::Hat;
    // Hats are placed in the model's frame around a head centred at 1.34 with a size of 0.42, so a
    // change to the head in PaintHuman has to be followed here.
    switch (o.style) {
        case Hat::None:
            Part(f, m, Shape::Sphere, {0, 1.4f, -0.02f}, {0.44f, 0.3f, 0.44f}, kHair);
            break;
        case Hat::Cap:
            Part(f, m, Shape::Sphere, {0, 1.42f, 0.03f}, {0.44f, 0.3f, 0.44f}, o.hat);
            Part(f, m, Shape::Box, {0, 1.44f, 0.2f}, {0.3f, 0.04f, 0.22f}, o.hat);  // the peak, to the front
            break;
        case Hat::Straw:
            Part(f, m, Shape::Cylinder, {0, 1.5f, 0}, {0.8f, 0.03f, 0.8f}, o.hat);
            Part(f, m, Shape::Cylinder, {0, 1.58f, 0}, {0.38f, 0.16f, 0.38f}, o.hat);
            Part(f, m, Shape::Cylinder, {0, 1.53f, 0}, {0.39f, 0.05f, 0.39f}, o.hat.Shade(-0.35f));
            break;
        case Hat::Chef:
            Part(f, m, Shape::Cylinder, {0, 1.5f, 0}, {0.42f, 0.1f, 0.42f}, o.hat.Shade(-0.06f));
            Part(f, m, Shape::Cylinder, {0, 1.66f, 0}, {0.38f, 0.3f, 0.38f}, o.hat);
            Part(f, m, Shape::Sphere, {0, 1.84f, 0}, {0.52f, 0.3f, 0.52f}, o.hat);
            break;
        case Hat::Hood:
            Part(f, m, Shape::Sphere, {0, 1.37f, -0.07f}, {0.5f, 0.5f, 0.5f}, o.hat);
            Part(f, m, Shape::Sphere, {0, 1.32f, 0.06f}, {0.34f, 0.34f, 0.32f},
                 kSkin);  // the face in its opening
            break;
        case Hat::Beanie:
            Part(f, m, Shape::Sphere, {0, 1.43f, 0}, {0.45f, 0.34f, 0.45f}, o.hat);
            Part(f, m, Shape::Cylinder, {0, 1.43f, 0}, {0.45f, 0.07f, 0.45f}, Color{1, 1, 1, 1});
            Part(f, m, Shape::Sphere, {0, 1.62f, 0}, {0.13f, 0.13f, 0.13f}, Color{1, 1, 1, 1});
            break;
        case Hat::Crown:
            Part(f, m, Shape::Sphere, {0, 1.4f, -0.02f}, {0.44f, 0.28f, 0.44f}, kHair);
            Part(f, m, Shape::Cylinder, {0, 1.53f, 0}, {0.36f, 0.1f, 0.36f}, o.hat);
            for (int i = 0; i < 5; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / 5;
                Part(f, m, Shape::Cone, {0.15f * std::sin(a), 1.63f, 0.15f * std::cos(a)},
                     {0.08f, 0.12f, 0.08f}, o.hat);
            }
            Part(f, m, Shape::Sphere, {0, 1.53f, 0.18f}, {0.06f, 0.06f, 0.03f}, Color::Hex(0xe11d48));
            break;
    }
}

// A walking figure: legs, body, arms held out when carrying, head. Colours by role.
// facing: turned to face the viewer (down the picture), as the skin view shows the avatar.
void PaintHuman(RenderFrame& f, const Human& h, const Outfit& o, bool carrying, bool moving,
                bool facing = false) {
    const Transform* model = h.rf.ModelRoot ? h.rf.ModelRoot.get() : h.transform();
    const float t = platform::Time::time();
    // The handle index shifts the phase, so that figures walking at the same time aren't in step.
    const float phase = t * 11.0f + static_cast<float>(h.gameObject()->HandleIndex());
    const float swing = moving ? std::sin(phase) * 28.0f : 0.0f;
    // The absolute sine lifts the body twice in a full stride, once for each leg; a standing
    // figure breathes by 0.01.
    const float bob = moving ? std::fabs(std::sin(phase)) * 0.05f : std::sin(t * 2.0f) * 0.01f;
    // Facing the viewer drops the model's own rotation but keeps its place and scale; a half turn
    // points the front, +z, down the picture.
    const Mat4 base = facing ? Mat4::TRS(model->position(), Quaternion::Euler(0, 180, 0), model->lossyScale())
                             : World(model);
    Mat4 m = base * Mat4::Translation({0, bob, 0});
    // The shadow is set at height 0 under the character's root, not under the bobbing model, so it
    // lies still on the ground.
    Vector3 p = h.transform()->position();
    f.Shadow({p.x, 0, p.z}, 0.38f);
    for (int side = -1; side <= 1; side += 2) {
        // The leg's frame is at the hip and the capsule hangs below it, so the swing turns about
        // the hip. side gives the two legs opposite signs.
        Mat4 leg = m * Mat4::TRS({0.12f * side, 0.5f, 0}, Quaternion::Euler(swing * side, 0, 0), {1, 1, 1});
        Part(f, leg, Shape::Capsule, {0, -0.24f, 0}, {0.17f, 0.5f, 0.17f}, o.legs);
    }
    Part(f, m, Shape::Capsule, {0, 0.8f, 0}, {0.46f, 0.62f, 0.36f}, o.shirt);
    for (int side = -1; side <= 1; side += 2) {
        // Arms swing against the leg of their side: at a swing of 28 the leg on side 1 turns by 28
        // and its arm by -22.4. Carrying holds both out at -80, whatever the walk does.
        const float ax = carrying ? -80.0f : -swing * side * 0.8f;
        Mat4 arm = m * Mat4::TRS({0.28f * side, 0.98f, 0}, Quaternion::Euler(ax, 0, -8.0f * side), {1, 1, 1});
        Part(f, arm, Shape::Capsule, {0, -0.2f, 0}, {0.13f, 0.44f, 0.13f}, o.shirt.Shade(-0.08f));
        Part(f, arm, Shape::Sphere, {0, -0.42f, 0}, {0.12f, 0.12f, 0.12f}, kSkin);
    }
    Part(f, m, Shape::Sphere, {0, 1.34f, 0}, {0.42f, 0.42f, 0.42f}, kSkin);
    PaintHat(f, m, o);
    for (int side = -1; side <= 1; side += 2)
        Part(f, m, Shape::Sphere, {0.08f * side, 1.34f, 0.19f}, {0.06f, 0.07f, 0.04f}, kDark);
}

void PaintFloor(RenderFrame& f, const ActivationFloor& floor, const platform::BoxCollider* box, Color inner) {
    const Transform* t = floor.transform();
    Vector2 size{1.2f, 1.2f};
    Vector3 centre{};
    if (box) {
        // The collider's x and z become the plate's width and depth; the height of its centre is
        // dropped so that the plate stays on the ground. Without a collider the plate is 1.2
        // square.
        size = {box->size.x, box->size.z};
        centre = {box->center.x, 0, box->center.z};
    }
    // The "areaScale" pulse while someone stands on it.
    float s = 1;
    const platform::Animator* a = floor.Anim.get();
    // Swells between 1 and 1.06 times the size and doesn't shrink below it, since the sine is
    // shifted to 0..1.
    if (a && a->enabled() && a->currentState() == "areaScale")
        s = 1.0f + 0.06f * (0.5f + 0.5f * std::sin(static_cast<float>(a->stateElapsed()) * 9.0f));
    Mat4 m = World(t) * Mat4::TRS(centre, Quaternion::identity(), {s, 1, s});
    Part(f, m, Shape::Box, {0, 0.015f, 0}, {size.x, 0.03f, size.y}, kFloorPlate);
    // Lies 0.005 higher than the white plate and 0.08 in from each edge, which leaves that plate
    // showing as a border.
    Part(f, m, Shape::Box, {0, 0.02f, 0}, {size.x - 0.16f, 0.03f, size.y - 0.16f}, inner);
}

}  // namespace

// The parts are placed in the stage's frame, with the origin at the middle of the floor, +z
// towards the back wall and -z towards the door, so a moved stage takes its room along.
void ShopLook::PaintRoom(RenderFrame& f, const Transform* stage) {
    const Mat4 s = World(stage);
    const float hx = _layout.ShopSize.x / 2, hz = _layout.ShopSize.y / 2, t = _layout.WallThickness;
    const float wallH = _layout.WallHeight;
    // The ground outside is the renderer's background (kGrass); the path leads to the door.
    Part(f, s, Shape::Box, {0, -0.005f, -hz - 6}, {_layout.EntranceWidth + 0.6f, 0.01f, 12}, kPath);
    // Floor tiles in a soft checker.
    const int nx = std::max(1, static_cast<int>(std::round(_layout.ShopSize.x / 2)));
    const int nz = std::max(1, static_cast<int>(std::round(_layout.ShopSize.y / 2)));
    // The counts are rounded and at least 1, then the tiles are stretched to fit exactly: a width
    // of 9 gives round(4.5) = 5 tiles of 1.8.
    const float tx = _layout.ShopSize.x / nx, tz = _layout.ShopSize.y / nz;
    // The slab's top is at 0 and supplies the darker tiles; just the even squares are laid on it,
    // 0.001 higher so that the surfaces don't coincide. It reaches out by a wall's thickness to
    // lie beneath the walls.
    Part(f, s, Shape::Box, {0, -0.04f, 0}, {_layout.ShopSize.x + 2 * t, 0.08f, _layout.ShopSize.y + 2 * t},
         kFloorB);
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k)
            if ((i + k) % 2 == 0)
                Part(f, s, Shape::Quad, {-hx + tx * (i + 0.5f), 0.001f, -hz + tz * (k + 0.5f)}, {tx, 1, tz},
                     kFloorA);
    // Back and side walls at full height; the front is a low kerb, so nothing hides behind it.
    auto wall = [&](Vector3 c, Vector3 size, bool full) {
        // c.y is half the height in the calls below, so a wall stands on 0. The trim and the cap
        // take their heights from the floor and from size.y instead, and stick out a little so
        // that they don't share a face with the wall.
        Part(f, s, Shape::Box, c, size, full ? kWall : kWallTop);
        if (full) {
            Part(f, s, Shape::Box, {c.x, 0.2f, c.z}, {size.x + 0.02f, 0.4f, size.z + 0.02f}, kWallTrim);
            Part(f, s, Shape::Box, {c.x, size.y + 0.03f, c.z}, {size.x + 0.06f, 0.06f, size.z + 0.06f},
                 kWallTop);
        }
    };
    wall({0, wallH / 2, hz + t / 2}, {_layout.ShopSize.x + 2 * t, wallH, t}, true);
    wall({-hx - t / 2, wallH / 2, 0}, {t, wallH, _layout.ShopSize.y}, true);
    wall({hx + t / 2, wallH / 2, 0}, {t, wallH, _layout.ShopSize.y}, true);
    const float door = _layout.EntranceWidth / 2, kerb = 0.35f;
    // The front left over on either side of the door: with a shop 10 wide and an entrance of 2,
    // seg is 5 - 1 = 4, centred 3 from the middle.
    const float seg = hx - door;
    wall({-door - seg / 2, kerb / 2, -hz - t / 2}, {seg + t * 2, kerb, t}, false);
    wall({door + seg / 2, kerb / 2, -hz - t / 2}, {seg + t * 2, kerb, t}, false);
    // Door posts and a mat.
    for (int side = -1; side <= 1; side += 2)
        Part(f, s, Shape::Box, {side * (door + 0.1f), 0.6f, -hz - t / 2}, {0.22f, 1.2f, t + 0.06f},
             kWallTrim);
    Part(f, s, Shape::Box, {0, 0.01f, -hz + 0.5f}, {_layout.EntranceWidth - 0.4f, 0.02f, 0.9f},
         Color::Hex(0x8d6e63));
}

// Goes through the enabled components and draws a model for each type it knows. An item or a
// character ends the walk at once, while fixtures let it go on to the object's other components.
// The test on the name at the end serves objects with no components, for which the loop does
// nothing.
void ShopLook::PaintObject(RenderFrame& f, platform::GameObject* o) {
    const float time = platform::Time::time();
    for (const auto& cptr : o->components()) {
        platform::Component* c = cptr.get();
        if (!c->enabled()) continue;
        if (auto* item = dynamic_cast<CarryItem*>(c)) {
            const Transform* rot = item->rf.RotRoot ? item->rf.RotRoot.get() : item->transform();
            const Vector3 at = item->transform()->position();
            const Vector3 drawn = TowerPlace(item->transform()->parent(), at, ItemPitch(item->ItemID));
            // The squeeze is a shift in world space, so it goes in front of the model's matrix;
            // behind it, it would be turned and scaled with the item.
            PaintItem(f, Mat4::Translation(drawn - at) * World(rot), item->ItemID, item->rf.Anim.get());
            return;
        }
        if (auto* h = dynamic_cast<Human*>(c)) {
            const bool carrying = h->Storage && h->Storage->Count() > 0;
            bool moving = false;
            // A squared speed over 0.04 means faster than 0.2 units a second, so slow drifting
            // doesn't start the walk.
            if (const platform::NavAgent* agent = h->Agent.get())
                moving = agent->velocity().sqrMagnitude() > 0.04f;
            // For the player this replaces the agent's answer: the legs go only while
            // IsManipulateMove is set and the move vector isn't practically zero.
            if (const Player* p = o->GetComponent<Player>())
                moving = h->IsManipulateMove && p->MoveVec().sqrMagnitude() > 1e-8f;
            if (o->GetComponent<Player>()) {
                UIManager* ui = UIManager::Inst();
                PaintHuman(f, *h, AvatarOutfit(), carrying, moving, ui && ui->CheckInstance(UIList::Shop));
            } else if (o->GetComponent<Clerk>()) {
                PaintHuman(f, *h, {Color::Hex(0xf59e0b), Color::Hex(0x374151), Color::Hex(0x10b981)},
                           carrying, moving);
            } else {
                static constexpr Color shirts[] = {Color::Hex(0xa78bfa), Color::Hex(0xf472b6),
                                                   Color::Hex(0x34d399), Color::Hex(0x60a5fa),
                                                   Color::Hex(0xfbbf24), Color::Hex(0xfb7185)};
                // Index and generation together name one object, so a customer keeps its shirt
                // from frame to frame, while a later object in the same slot can get another.
                const float r = Hash01(o->HandleIndex() * 2654435761u + o->HandleGeneration());
                // r can be exactly 1; 5.999 then still gives 5, the last of the six shirts, where
                // a factor of 6 would index past the end.
                const Color shirt = shirts[static_cast<int>(r * 5.999f)];
                PaintHuman(f, *h, {shirt, Color::Hex(0x475569), kHair, SkinData::Hat::None}, carrying,
                           moving);
            }
            return;
        }
        if (auto* g = dynamic_cast<ItemGenerator*>(c)) {
            const content::KindLayout& k = _layout.Kind(content::ObjectKind::ItemGenerator);
            Mat4 m = World(g->transform());
            const Vector2 b = k.Body;
            const float pulse = 0.03f * std::sin(time * 6);
            Part(f, m, Shape::Box, {0, 0.45f, 0.1f}, {b.x, 0.9f, b.y - 0.2f}, Color::Hex(0xe76f51));
            Part(f, m, Shape::Box, {0, 0.93f, 0.1f}, {b.x + 0.08f, 0.08f, b.y - 0.12f}, Color::Hex(0xf4a261));
            Part(f, m, Shape::Cylinder, {0, 1.25f + pulse, 0.25f}, {0.9f, 0.6f, 0.9f}, Color::Hex(0xe9c46a));
            Part(f, m, Shape::Cylinder, {0, 1.57f + pulse, 0.25f}, {1.0f, 0.06f, 1.0f}, Color::Hex(0xf4a261));
            // The chute the meat slides down to the pick-up pile.
            Part(f, m, Shape::Box, {0, 0.22f, -0.95f}, {0.9f, 0.08f, 1.1f}, Color::Hex(0x6c757d),
                 Quaternion::Euler(-12, 0, 0));
            Part(f, m, Shape::Box, {0, 0.65f, -0.71f}, {0.7f, 0.4f, 0.04f}, kDark);
            f.Shadow(g->transform()->position(), std::max(b.x, b.y) * 0.55f, 0.18f);
        } else if (auto* cv = dynamic_cast<ItemConverter*>(c)) {
            const content::KindLayout& k = _layout.Kind(content::ObjectKind::ItemConverter);
            Mat4 m = World(cv->transform());
            const Vector2 b = k.Body;
            const Color tint = EggColor(cv->ExportItemID);
            // A straw pen with a low fence, an intake trough on the left and a nest on the right.
            Part(f, m, Shape::Box, {0, 0.04f, 0}, {b.x, 0.08f, b.y}, Color::Hex(0xf2d583));
            for (int side = -1; side <= 1; side += 2)
                Part(f, m, Shape::Box, {side * b.x / 2, 0.3f, 0}, {0.1f, 0.6f, b.y}, kWood);
            Part(f, m, Shape::Box, {0, 0.3f, b.y / 2}, {b.x, 0.6f, 0.1f}, kWood);
            Part(f, m, Shape::Box, {0, 0.55f, b.y / 2}, {b.x + 0.1f, 0.08f, 0.14f}, kWoodDark);
            Part(f, m, Shape::Box, {-1.2f, 0.3f, -0.55f}, {0.9f, 0.35f, 0.5f}, kWoodDark);
            Part(f, m, Shape::Box, {-1.2f, 0.46f, -0.55f}, {0.75f, 0.05f, 0.36f}, kMeat.Shade(-0.3f));
            Part(f, m, Shape::Cylinder, {1.2f, 0.14f, -1.2f}, {0.9f, 0.2f, 0.7f}, Color::Hex(0xcaa472));
            Part(f, m, Shape::Box, {0, 0.9f, b.y / 2 + 0.05f}, {0.9f, 0.5f, 0.06f}, tint);
            Part(f, m, Shape::Sphere, {0, 0.9f, b.y / 2 - 0.01f}, {0.22f, 0.3f, 0.05f}, Color{1, 1, 1, 1});
            f.Shadow(cv->transform()->position(), std::max(b.x, b.y) * 0.5f, 0.12f);
        } else if (auto* cp = dynamic_cast<ConvertPlayer*>(c)) {
            // The hen: it pecks while it eats.
            const bool eating = cp->IsEating();
            // The negative half of the sine is cut off, so the head dips for half of each cycle
            // and stays up for the other half. At the peak of 1 it is turned by 45 degrees.
            const float peck = eating ? std::max(0.0f, std::sin(time * 10.0f)) : 0.0f;
            // The colour comes from the converter that is the hen's direct parent; a hen without
            // one is white.
            const bool red = [&] {
                const Transform* p = cp->transform()->parent();
                const ItemConverter* owner = p ? p->gameObject()->GetComponent<ItemConverter>() : nullptr;
                return owner && owner->ExportItemID == ItemID::EggRed;
            }();
            const Color body = red ? Color::Hex(0xb5651d) : Color::Hex(0xfdfdfd);
            Mat4 m = World(cp->transform()) *
                     Mat4::Translation({0, eating ? 0.02f * std::sin(time * 20) : 0, 0.1f});
            Part(f, m, Shape::Sphere, {0, 0.75f, 0.15f}, {1.0f, 0.85f, 1.15f}, body);
            Part(f, m, Shape::Sphere, {0, 0.95f, 0.75f}, {0.45f, 0.6f, 0.35f}, body.Shade(-0.08f));  // tail
            for (int side = -1; side <= 1; side += 2)
                Part(f, m, Shape::Sphere, {0.5f * side, 0.78f, 0.15f}, {0.18f, 0.5f, 0.7f},
                     body.Shade(-0.1f));
            // Beak, comb and eyes hang on this frame and so move with the peck, while the body
            // doesn't tilt. The hen's front is -z, opposite to the people's.
            Mat4 head = m * Mat4::TRS({0, 1.2f, -0.35f}, Quaternion::Euler(peck * 45.0f, 0, 0), {1, 1, 1});
            Part(f, head, Shape::Sphere, {0, 0.1f, -0.05f}, {0.5f, 0.52f, 0.5f}, body);
            Part(f, head, Shape::Cone, {0, 0.08f, -0.35f}, {0.16f, 0.24f, 0.16f}, Color::Hex(0xf59e0b),
                 Quaternion::Euler(-90, 0, 0));
            Part(f, head, Shape::Box, {0, 0.4f, -0.05f}, {0.07f, 0.16f, 0.3f}, Color::Hex(0xe11d48));
            Part(f, head, Shape::Sphere, {0, -0.1f, -0.28f}, {0.1f, 0.16f, 0.08f}, Color::Hex(0xe11d48));
            for (int side = -1; side <= 1; side += 2)
                Part(f, head, Shape::Sphere, {0.2f * side, 0.16f, -0.2f}, {0.07f, 0.09f, 0.06f}, kDark);
            for (int side = -1; side <= 1; side += 2)
                Part(f, m, Shape::Cylinder, {0.2f * side, 0.2f, 0.1f}, {0.06f, 0.4f, 0.06f},
                     Color::Hex(0xf59e0b));
        } else if (auto* d = dynamic_cast<DisplayStand*>(c)) {
            const content::KindLayout& k = _layout.Kind(content::ObjectKind::DisplayStand);
            Mat4 m = World(d->transform());
            const Vector2 b = k.Body;
            const Color tint = EggColor(d->_itemID);
            Part(f, m, Shape::Box, {0, 0.44f, 0}, {b.x, 0.88f, b.y}, kWood);
            Part(f, m, Shape::Box, {0, 0.9f, 0}, {b.x + 0.1f, 0.06f, b.y + 0.1f}, kWoodDark);
            Part(f, m, Shape::Box, {0, 0.95f, 0}, {b.x - 0.2f, 0.05f, b.y - 0.2f}, tint.Shade(0.55f));
            Part(f, m, Shape::Box, {0, 1.35f, b.y / 2 + 0.02f}, {b.x, 0.9f, 0.08f}, kWoodDark);
            Part(f, m, Shape::Box, {0, 1.55f, b.y / 2 - 0.03f}, {1.1f, 0.4f, 0.04f}, tint);
            Part(f, m, Shape::Sphere, {0, 1.55f, b.y / 2 - 0.06f}, {0.22f, 0.3f, 0.04f}, Color{1, 1, 1, 1});
            f.Shadow(d->transform()->position(), std::max(b.x, b.y) * 0.55f, 0.15f);
        } else if (auto* r = dynamic_cast<CashRegister*>(c)) {
            const content::KindLayout& k = _layout.Kind(content::ObjectKind::CashRegister);
            Mat4 m = World(r->transform());
            const Vector2 b = k.Body;
            Part(f, m, Shape::Box, {0, 0.5f, 0}, {b.x, 1.0f, b.y}, Color::Hex(0x264653));
            Part(f, m, Shape::Box, {0, 1.02f, 0}, {b.x + 0.1f, 0.06f, b.y + 0.1f}, Color::Hex(0xe9f5f2));
            Part(f, m, Shape::Box, {0.55f, 1.22f, 0.05f}, {0.6f, 0.35f, 0.5f}, kDark);
            Part(f, m, Shape::Box, {0.55f, 1.45f, 0.2f}, {0.5f, 0.3f, 0.06f}, kDark,
                 Quaternion::Euler(-20, 0, 0));
            Part(f, m, Shape::Box, {0.55f, 1.45f, 0.17f}, {0.42f, 0.22f, 0.02f}, Color::Hex(0x2ec4b6),
                 Quaternion::Euler(-20, 0, 0));
            // The tray the banknotes pile on.
            if (const Transform* cash = r->_rf.CashPointTr.get()) {
                Mat4 cm = World(cash);
                Part(f, cm, Shape::Box, {0, -0.05f, 0.3f}, {0.8f, 0.1f, 1.05f}, Color::Hex(0xcbd5e1));
            }
            f.Shadow(r->transform()->position(), std::max(b.x, b.y) * 0.55f, 0.15f);
        } else if (auto* rf = dynamic_cast<ReleaseFloor*>(c)) {
            // A dashed frame that fills from the front as coins are paid in.
            Mat4 m = World(rf->transform());
            const Vector2 size = _layout.ReleaseFloorSize;
            const MoneyStorage& st = rf->Storage();
            // A MaxCount of 0 would divide by zero and gives an empty frame instead. 30 paid of
            // 120 gives 0.25.
            const float fill = st.MaxCount() > 0
                                   ? platform::Mathf::Clamp01(static_cast<float>(st.Value) / st.MaxCount())
                                   : 0;
            Part(f, m, Shape::Box, {0, 0.012f, 0}, {size.x, 0.02f, size.y},
                 Color::Hex(0x1f2937).WithAlpha(0.35f));
            // Grows from the front edge: with size.y = 2 and fill = 0.25 the centre is at -1 +
            // 0.25 = -0.75 and the length is 0.5 - 0.1 = 0.4.
            if (fill > 0)
                Part(f, m, Shape::Box, {0, 0.02f, -size.y / 2 + size.y * fill / 2},
                     {size.x - 0.1f, 0.02f, size.y * fill - 0.1f}, Color::Hex(0xfacc15));
            const int dashes = 5;
            for (int i = 0; i < dashes; ++i) {
                // u is the middle of a fifth of the edge: -0.4, -0.2, 0, 0.2, 0.4. A dash takes
                // 0.6 of its fifth and leaves the rest as a gap.
                float u = -0.5f + (i + 0.5f) / dashes;
                for (int side = -1; side <= 1; side += 2) {
                    Part(f, m, Shape::Box, {u * size.x, 0.03f, side * size.y / 2},
                         {size.x / dashes * 0.6f, 0.03f, 0.09f}, Color{1, 1, 1, 1});
                    Part(f, m, Shape::Box, {side * size.x / 2, 0.03f, u * size.y},
                         {0.09f, 0.03f, size.y / dashes * 0.6f}, Color{1, 1, 1, 1});
                }
            }
        } else if (auto* floor = dynamic_cast<ActivationFloor*>(c)) {
            // The floor of a release floor is already drawn by the branch above as a dashed frame,
            // so a plate here would cover it.
            if (o->GetComponentInParent<ReleaseFloor>()) continue;
            const bool bonus = o->GetComponentInParent<BonusObj>() != nullptr;
            PaintFloor(f, *floor, o->GetComponent<platform::BoxCollider>(),
                       bonus ? Color::Hex(0x4caf50) : kFloorInner);
        } else if (auto* bonus = dynamic_cast<BonusObj*>(c)) {
            // The pile shrinks as it is collected.
            const MoneyMountain* mm = bonus->Mountain();
            const Transform* pile = bonus->rf.BonusObj ? bonus->rf.BonusObj->transform() : bonus->transform();
            if (!mm || !bonus->rf.BonusObj || !bonus->rf.BonusObj->activeInHierarchy()) continue;
            const int full = 12;
            // Rounded up so that a nearly empty pile still shows a note: 30 left of 100 is 3.6,
            // drawn as 4. A Value of 0 would divide by zero and draws none.
            const int n =
                bonus->Value > 0
                    ? std::clamp(
                          static_cast<int>(std::ceil(full * static_cast<float>(mm->Value) / bonus->Value)), 0,
                          full)
                    : 0;
            Mat4 m = World(pile);
            for (int i = 0; i < n; ++i) {
                // Layers of four, two by two, each 0.16 up, the height of a note: i = 5 is layer
                // 1, slot 1, at x 0.3, y 0.18, z -0.15.
                const int layer = i / 4, slot = i % 4;
                PaintBanknote(f, m * Mat4::TRS({(slot % 2 - 0.5f) * 0.6f, 0.16f * layer + 0.02f,
                                                (slot / 2 - 0.5f) * 0.3f},
                                               Quaternion::Euler(0, (slot % 2) * 4.0f - 2, 0), {1, 1, 1}));
            }
        }
    }
    // Banknotes have no component of their own: the register's stack, the bonus pile's flights.
    if ((o->name == "Money" || o->name == "Cash") && o->components().empty())
        PaintBanknote(f, World(o->transform()));
}

// Finds the pile point an item belongs to and scales its height above that point, leaving x and z
// alone. The item's own parent wins outright; a flying item takes the nearest point within reach,
// measured across the floor. With no point in reach it stays where it is.
Vector3 ShopLook::TowerPlace(const Transform* parent, Vector3 at, float pitch) const {
    const Stack* near = nullptr;
    float nearest = kTowerReach;
    for (const Stack& st : _stacks) {
        if (st.node == parent) {
            near = &st;
            nearest = 0;
            break;
        }
        const float d = Vector2{at.x - st.at.x, at.z - st.at.z}.magnitude();
        if (d < nearest) {
            nearest = d;
            near = &st;
        }
    }
    if (!near) return at;
    const float above = at.y - near->at.y;
    if (above <= 0) return at;
    // At the point itself heights shrink to the pitch, at the edge of reach they are untouched,
    // with an even run between. For meat 3 units up, a carried piece is drawn at 0.81 and one 0.6
    // away at 3 * 0.635 = 1.905.
    const float k = pitch + (1 - pitch) * platform::Mathf::Clamp01(nearest / kTowerReach);
    return {at.x, near->at.y + above * k, at.z};
}

// World height of the tower's top as drawn, using the pitch of CarryItemID for the whole pile.
// Without a pile point it is 0, so for a character on the ground PaintOverlay's max picks the head
// height.
float ShopLook::TowerTop(const Human& h) {
    const Transform* st = h._stackPosTr.get();
    if (!st) return 0;
    const int n = h.Storage ? h.Storage->Count() : 0;
    return st->position().y + static_cast<float>(n) * ItemPitch(h.CarryItemID);
}

void ShopLook::PaintWorld(RenderFrame& f) {
    platform::Engine* e = platform::Engine::Current();
    if (!e) return;
    if (StageBase* stage = StageBase::Inst) PaintRoom(f, stage->transform());
    // The characters' pile points first: items are drawn against them.
    _stacks.clear();
    // Needs a walk of its own: in a single walk an item could come up before the character whose
    // pile it is on.
    e->ForEachObject([&](platform::GameObject* o) {
        if (!o->activeInHierarchy()) return;
        if (const Human* h = o->GetComponent<Human>(); h && h->_stackPosTr)
            _stacks.push_back({h->_stackPosTr.get(), h->_stackPosTr->position()});
    });
    e->ForEachObject([&](platform::GameObject* o) {
        if (!o->activeInHierarchy() || o->GetComponent<platform::MeshRenderer>()) return;
        PaintObject(f, o);
    });
}

// Gathers the visible screen elements as rectangles in canvas units, by lower left corner and
// size, for UnderScreen. It has to run again at each paint, as the result depends on the canvas
// size and on which canvases are active.
void ShopLook::CollectScreenRects(float width, float height) {
    _screenRects.clear();
    const platform::UiFit fit = platform::UiFit::Current(width, height);
    const float whole = width * height;
    platform::ui::Canvas::ActiveCanvases(_canvases);
    for (platform::ui::Canvas* canvas : _canvases) {
        _graphics.clear();
        canvas->CollectGraphics(_graphics);
        for (platform::ui::Graphic* g : _graphics) {
            if (g->color.a <= 0.002f) continue;
            if (auto* t = dynamic_cast<platform::ui::Text*>(g); t && t->text.empty()) continue;
            const platform::UiQuad q = platform::UiCanvasPainter::Place(*g->rectTransform(), fit);
            // A cover over the whole picture is a modal's: the labels are beneath it anyway.
            if (q.size.x * q.size.y >= 0.8f * whole) continue;
            _screenRects.push_back(
                {q.centre.x - q.size.x / 2, q.centre.y - q.size.y / 2, q.size.x, q.size.y});
        }
    }
}

// The comparisons are strict, so rectangles that just share an edge, such as 0..10 and 10..20,
// don't count as overlapping.
bool ShopLook::UnderScreen(const platform::ui::Rect& r) const {
    for (const platform::ui::Rect& s : _screenRects)
        if (r.x < s.x + s.width && s.x < r.x + r.width && r.y < s.y + s.height && s.y < r.y + r.height)
            return true;
    return false;
}

// Works out a balloon's text, size and place in that order, since the width comes from the
// measured text and the place from the width. The bubbles that get drawn are also noted in
// _balloons.
void ShopLook::PaintOverlay(RenderFrame& f) {
    _balloons.clear();
    platform::Engine* e = platform::Engine::Current();
    if (!e) return;
    platform::Canvas2D& c = f.canvas();
    CollectScreenRects(c.width(), c.height());
    // Gap to the side edges. For a bubble wider than the picture the upper limit is raised to the
    // lower one, because std::clamp is undefined when its limits are crossed.
    constexpr float kMargin = 8;
    e->ForEachObject([&](platform::GameObject* o) {
        if (!o->activeInHierarchy()) return;
        const ShopBalloon* b = o->GetComponent<ShopBalloon>();
        if (!b || !b->enabled() || (b->Text().empty() && b->Sprite().empty())) return;
        const Transform* ownerTr = o->transform()->parent();
        const platform::GameObject* owner = ownerTr ? ownerTr->gameObject() : nullptr;
        Vector3 at = o->transform()->position();
        // A character's balloon stands above its head and above the top of what it carries.
        const Human* human = owner ? owner->GetComponent<Human>() : nullptr;
        if (human) at.y = std::max(human->transform()->position().y + kHeadTop, TowerTop(*human)) + 0.2f;
        // A release floor's price: a coin and what is still to pay, not a count.
        const ReleaseFloor* release = owner ? owner->GetComponent<ReleaseFloor>() : nullptr;
        std::string_view text = b->Text();
        bool coin = false;
        if (release) {
            const MoneyStorage& st = release->Storage();
            // Paying too much shows 0, not a negative price. The string lives in a member because
            // text is just a view: a string local to this block would be gone before it is
            // measured and drawn.
            _price = Util::FloatInfinityNumber(static_cast<float>(std::max(0, st.MaxCount() - st.Value)))
                         .ToString();
            text = _price;
            coin = true;
        }
        Vector2 p;
        // What it points at must be in the picture; only its bubble is moved in from an edge.
        if (!f.WorldToCanvas(at, p) || p.x < 0 || p.x > c.width()) return;
        const float unit = f.CanvasPerWorld(at);
        // The label follows the zoom within fixed limits: 100 canvas units per world unit give 42,
        // while 50 give 21, which is raised to 30.
        const float size = std::clamp(unit * 0.42f, 30.0f, 72.0f);
        const bool max = text == "MAX";
        platform::TextStyle st;
        st.size = size;
        st.color = max ? Color::Hex(0xffffff) : kDark;
        st.font = platform::FontStyle::Bold;
        const bool hasIcon = coin || !b->Sprite().empty();
        const float icon = hasIcon ? size * 0.95f : 0;
        const float tw = c.MeasureText(text, size, st.font);
        // The padding is 0.35 of size on either side of a lone text or icon. With both, the gap of
        // 0.2 between them and a wider right side bring it to 1.0: at size 40, a text 60 wide and
        // an icon of 38 make 60 + 38 + 40 = 138.
        const float w = tw + icon + size * (icon > 0 && tw > 0 ? 1.0f : 0.7f), h = size * 1.45f;
        const float tip = size * 0.3f;
        // The bubble sits above its point, its tip pointing down at it; a character's bubble
        // has its point above the tower, the others are centred on theirs.
        Vector2 centre = human ? Vector2{p.x, p.y + tip + h / 2} : p;
        // Kept inside the picture, and hidden where a screen's element would cut it.
        centre.x =
            std::clamp(centre.x, w / 2 + kMargin, std::max(w / 2 + kMargin, c.width() - w / 2 - kMargin));
        // Takes in the tip below the bubble and a border of 3 units for the shadow.
        const platform::ui::Rect r{centre.x - w / 2 - 3, centre.y - h / 2 - tip - 3, w + 6, h + tip + 6};
        // A bubble is moved sideways but not up or down: one cut by the top or bottom edge is left
        // out whole.
        if (r.y < 0 || r.y + r.height > c.height() || UnderScreen(r)) return;
        _balloons.push_back(r);
        const Color fill = max ? Color::Hex(0xef4444) : Color{1, 1, 1, 0.96f};
        c.RoundRect({centre.x, centre.y - 4}, {w + 6, h + 6}, h * 0.5f, Color{0, 0, 0, 0.18f});
        // The tip stays under the point it marks even when the bubble has been pushed in from an
        // edge, as long as that point is within the middle two thirds of the width.
        c.Circle({std::clamp(p.x, centre.x - w / 3, centre.x + w / 3), centre.y - h * 0.5f - tip * 0.5f},
                 size * 0.18f, fill);
        c.RoundRect(centre, {w, h}, h * 0.5f, fill);
        float x = centre.x - w / 2 + size * 0.35f;
        if (coin) {
            const float r0 = icon * 0.42f;
            c.Circle({x + icon / 2, centre.y - r0 * 0.12f}, r0, Color::Hex(0xb45309));
            c.Circle({x + icon / 2, centre.y}, r0, Color::Hex(0xfbbf24));
            c.Ring({x + icon / 2, centre.y}, r0 * 0.76f, r0 * 0.6f, Color::Hex(0xb45309, 0.55f));
            x += icon + size * 0.2f;
        } else if (icon > 0) {
            const std::string& sp = b->Sprite();
            // EggRed is tested before Egg, which it contains; the other way round red eggs would
            // be green. A sprite that matches none of the names gets the cash colour.
            Color ic = sp.find("EggRed") != std::string::npos   ? kEggRed
                       : sp.find("Egg") != std::string::npos    ? kEggGreen
                       : sp.find("Meat") != std::string::npos   ? kMeat
                       : sp.find("Sealed") != std::string::npos ? kBox
                                                                : kCash;
            c.RoundRect({x + icon / 2, centre.y}, {icon * 0.72f, icon * 0.9f}, icon * 0.36f, ic);
            c.Circle({x + icon * 0.4f, centre.y + icon * 0.15f}, icon * 0.1f, Color{1, 1, 1, 0.8f});
            x += icon + size * 0.2f;
        }
        st.align = platform::TextAlign::Left;
        c.Text(text, {x, centre.y}, st);
    });
}

}  // namespace view
