/*
 * Turns a StageLayout into live objects, templates for later ones, and a navigation grid. The
 * catalogue has to be filled and active first, because building generators, converters and
 * registers copies carried-item templates out of AssetContainer::Inst. The scene is built in the
 * stage's own frame, each layout object becoming a child of the stage node with its floors and
 * points beneath it. The grid is computed from the same numbers as world-space boxes with the
 * stage's yaw applied, so a change to how walls or bodies are placed has to be made in both.
 */
#include "content/ShopScene.h"

#include "platform/Animator.h"

#include <cmath>
#include <string>

#include "content/CarryItemTemplates.h"
#include "effects/EffectManager.h"
#include "persistence/AssetContainer.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/NavAgent.h"
#include "platform/Rigidbody.h"
#include "shop/ActivationFloor.h"
#include "shop/BonusObj.h"
#include "shop/CashRegister.h"
#include "shop/Clerk.h"
#include "shop/ColliderInfo.h"
#include "shop/ConvertPlayer.h"
#include "shop/Customer.h"
#include "shop/DisplayStand.h"
#include "shop/Human.h"
#include "shop/ItemConverter.h"
#include "shop/ItemGenerator.h"
#include "shop/Player.h"
#include "shop/ReleaseFloor.h"
#include "shop/ShopBalloon.h"
#include "shop/StageBase.h"
#include "shop/StageTemplate.h"
#include "shop/TouchController.h"

namespace content {
namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

// Height of an area's trigger box. Area lifts the box by half of this, so it reaches from the
// floor to 0.4 above it and meets the character spheres, which rest on the floor.
constexpr float kAreaHeight = 0.4f;
// Facilities are solid up to a counter's height: above every character's middle, so the avatar
// walks around them, and low enough to hold up nothing that falls beside them.
constexpr float kBodyHeight = 1.0f;

Transform* Node(const std::string& name, Transform* parent, Vector3 local) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    return o->transform();
}

// A contact area on the floor: a trigger box with its ColliderInfo and ActivationFloor.
ActivationFloor* Area(const std::string& name, Transform* parent, Vector3 local, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    auto* box = o->AddComponent<platform::BoxCollider>();
    box->isTrigger = true;
    // The layout's floor size is a plan view, so its y is the depth along z: a 2 by 1.5 floor
    // becomes a box of 2 x 0.4 x 1.5.
    box->size = {size.x, kAreaHeight, size.y};
    box->center = {0, kAreaHeight / 2, 0};
    auto* info = o->AddComponent<ColliderInfo>();
    auto* floor = o->AddComponent<ActivationFloor>();
    floor->colliderInfo = info;
    // The floor pulses ("areaScale") while someone works it; the renderer reads the state.
    floor->Anim = o->AddComponent<platform::Animator>();
    return floor;
}

ActivationFloor* Area(const std::string& name, Transform* parent, const FloorLayout& f) {
    return Area(name, parent, f.Pos, f.Size);
}

// On a child of its own: hiding the balloon hides that node, never the owner.
void AddBalloon(GameObject* o, ShopObject* owner) {
    GameObject* node = GameObject::Create("Balloon", o->transform());
    node->transform()->SetLocalPosition({0, 2.2f, 0});
    auto* b = node->AddComponent<ShopBalloon>();
    owner->_balloon = b;
}

// The walking body of a character: a kinematic body with a sphere that the areas notice, and
// (for clerks and customers) a navigation agent.
Human* Character(GameObject* o, float radius, float speed, bool walksByAgent) {
    auto* body = o->AddComponent<platform::Rigidbody>();
    body->useGravity = false;
    body->SetIsKinematic(true);
    auto* sphere = o->AddComponent<platform::SphereCollider>();
    // A trigger: characters notice areas (a body on one side is enough) but hold nothing up.
    sphere->isTrigger = true;
    sphere->radius = radius;
    // Raising the centre by the radius rests the sphere on the floor: a radius of 0.3 spans 0 to
    // 0.6 in height.
    sphere->center = {0, radius, 0};
    auto* human = o->AddComponent<Human>();
    if (walksByAgent) {
        auto* agent = o->AddComponent<platform::NavAgent>();
        agent->speed = speed;
        agent->radius = radius;
        human->Agent = agent;
    }
    human->rf.ModelRoot = Node("Model", o->transform(), {0, 0, 0});
    // The pile hangs under the model node, so it turns with the model and stays 0.35 in front of
    // it. MoneyPos hangs under the character itself and ignores the model's own turn.
    human->_stackPosTr = Node("Stack", human->rf.ModelRoot.get(), {0, 1.0f, 0.35f});
    human->rf.MoneyPosTr = Node("MoneyPos", o->transform(), {0, 1.0f, 0});
    AddBalloon(o, human);
    return human;
}

// A fixed volume standing on the floor (no body: it never moves), which the avatar cannot enter.
void Solid(const std::string& name, Transform* parent, Vector3 local, Vector3 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    // A plain collider rather than a trigger, which is what makes it block. The centre is raised
    // by half the height, so the given position is the middle of the base.
    auto* box = o->AddComponent<platform::BoxCollider>();
    box->size = size;
    box->center = {0, size.y / 2, 0};
}

// Copies the purchase data into the component and adds the node for the release floor.
// ReleaseFloorPos is an offset from the facility, not a stage position; CheckPlacement in
// StageLayout.cpp adds it to Pos in the same way.
void SetRelease(ShopReleaseObject* obj, const ObjectLayout& ol) {
    obj->ReleaseData.ID = ol.ID;
    obj->ReleaseData.Cost = ol.Cost;
    obj->ReleaseData.FacilityID = ol.Facility;
    obj->ReleaseData.ReleaseFloorParent = Node("ReleaseFloorParent", obj->transform(), ol.ReleaseFloorPos);
}

// Hands out a copy of the carried-item template, or an empty one when no catalogue is active. An
// id the catalogue lacks is not reported here, so the templates have to be registered before any
// object is built.
Template CarryTemplate(ItemID id) {
    if (!AssetContainer::Inst) return {};
    Template t;
    AssetContainer::Inst->Prefab.CarryItemDic.TryGet(id, t);
    return t;
}

// Builds one facility or clerk: its node, a solid body if the kind declares one, then the
// component with its areas, points and purchase data. The names asked for here have to be among
// those NeedsOf in StageLayout.cpp requires, or a document could pass parsing and still lack one.
// Gives nullptr for a kind the switch does not handle.
ShopReleaseObject* BuildObject(const StageLayout& s, const ObjectLayout& ol, Transform* stage) {
    GameObject* o = GameObject::Create(ol.Name, stage);
    o->transform()->SetLocalPosition(ol.Pos);
    Transform* t = o->transform();
    // On a child: the facility's own components hear nothing of what walks into it. Hidden with
    // the facility, so an unpaid one leaves its place free for its release floor.
    if (auto kind = s.Kinds.find(ol.Kind); kind != s.Kinds.end() && kind->second.Body.x > 0)
        Solid("Body", t, {0, 0, 0}, {kind->second.Body.x, kBodyHeight, kind->second.Body.y});
    switch (ol.Kind) {
        case ObjectKind::ItemGenerator: {
            const KindLayout& k = s.Kind(ol.Kind);
            auto* g = o->AddComponent<ItemGenerator>();
            g->ItemID = ol.Item;
            g->_item = CarryTemplate(ol.Item);
            g->_generatePoints = {Node("Generate0", t, k.Point("Generate0")),
                                  Node("Generate1", t, k.Point("Generate1"))};
            g->ClerkPosTr = Node("ClerkPos", t, k.Point("Clerk"));
            g->_activationFloor = Area("PickupFloor", t, k.Floor("Pickup"));
            SetRelease(g, ol);
            return g;
        }
        case ObjectKind::ItemConverter: {
            const KindLayout& k = s.Kind(ol.Kind);
            auto* c = o->AddComponent<ItemConverter>();
            c->ImportItemID = ol.Import;
            c->ExportItemID = ol.Export;
            c->_inrf.ImportFloor = Area("ImportFloor", t, k.Floor("Import"));
            c->_inrf.ImportTrList = {Node("ImportHop", t, k.Point("ImportHop")),
                                     Node("ImportSwallow", t, k.Point("ImportSwallow"))};
            c->_inrf.ClerkPosTr = Node("ImportClerkPos", t, k.Point("ImportClerk"));
            c->_outrf.ExportFloor = Area("ExportFloor", t, k.Floor("Export"));
            c->_outrf.ExportTrList = {Node("ExportAppear", t, k.Point("ExportAppear")),
                                      Node("ExportPile", t, k.Point("ExportPile"))};
            c->_outrf.Item = CarryTemplate(ol.Export);
            c->_outrf.ClerkPosTr = Node("ExportClerkPos", t, k.Point("ExportClerk"));
            GameObject* animal = GameObject::Create("Animal", t);
            auto* cp = animal->AddComponent<ConvertPlayer>();
            cp->ConvertTime = k.ConvertTime;
            c->_convertPlayer = cp;
            SetRelease(c, ol);
            return c;
        }
        case ObjectKind::DisplayStand: {
            const KindLayout& k = s.Kind(ol.Kind);
            auto* d = o->AddComponent<DisplayStand>();
            d->_itemID = ol.Item;
            d->_activateFloor = Area("StandFloor", t, k.Floor("Floor"));
            // Slots keep the row-by-row order in which ParseKindLayout made them: with 4 columns,
            // Slot4 is the first place of the second row.
            for (size_t i = 0; i < k.Slots.size(); ++i)
                d->_displayPosList.emplace_back(Node("Slot" + std::to_string(i), t, k.Slots[i]));
            for (size_t i = 0; i < k.CustomerPlaces.size(); ++i)
                d->_CustomerPosList.emplace_back(
                    Node("CustomerPlace" + std::to_string(i), t, k.CustomerPlaces[i]));
            d->_clerkPosTr = Node("ClerkPos", t, k.Point("Clerk"));
            AddBalloon(o, d);
            SetRelease(d, ol);
            return d;
        }
        case ObjectKind::CashRegister: {
            const KindLayout& k = s.Kind(ol.Kind);
            auto* r = o->AddComponent<CashRegister>();
            r->_rf._activationFloor = Area("OperatorFloor", t, k.Floor("Operator"));
            r->_rf._cashActivationFloor = Area("CashFloor", t, k.Floor("Cash"));
            r->_rf.BoxPt = Node("BoxPt", t, k.Point("BoxPt"));
            r->_rf.SealedBox = CarryTemplate(ItemID::SealedBox);
            r->_rf.AccountingPoint = Node("AccountingPoint", t, k.Point("AccountingPoint"));
            r->_rf.DirTr = Node("DirTr", t, k.Point("DirTr"));
            r->_rf.CashPointTr = Node("CashPoint", t, k.Point("CashPointTr"));
            r->_rf.ClerkDestTr = Node("ClerkDest", t, k.Point("ClerkDestTr"));
            r->BoxCloseAnimTime = k.BoxCloseAnimTime;
            SetRelease(r, ol);
            return r;
        }
        case ObjectKind::Clerk: {
            auto* c = o->AddComponent<Clerk>();
            // Task is a plain int that FromJson sets to 0 for None, 1 for CarryItem and 2 for
            // ActivateCashRegister. The cast checks nothing, so Clerk::TaskType has to keep those
            // values.
            c->MyTask = static_cast<Clerk::TaskType>(ol.Task);
            c->MoveSpeed = s.ClerkSpeed;
            c->rf.Human = Character(o, s.ClerkRadius, s.ClerkSpeed, true);
            SetRelease(c, ol);
            return c;
        }
    }
    return nullptr;
}

// Corners of a rectangle in the stage frame, turned into the world.
Vector3 Turn(Vector3 local, float yawDeg) {
    // At a yaw of 90 the cosine is 0 and the sine 1, so (0, 0, 1) becomes (1, 0, 0). Height is
    // left alone.
    float a = yawDeg * 3.14159265f / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    // A positive yaw turns +z toward +x, as Quaternion::Euler does.
    return {local.x * c + local.z * s, local.y, -local.x * s + local.z * c};
}

// Adds a turned rectangle as axis-aligned boxes: the grid knows only those, so the rectangle is
// cut into strips along its longer side to keep the boxes close to it.
void AddTurnedRect(platform::NavGrid& grid, Vector3 centre, Vector2 size, float yaw) {
    const bool alongX = size.x >= size.y;
    const float length = alongX ? size.x : size.y, width = alongX ? size.y : size.x;
    // Strips are about as long as the rectangle is wide: 4 x 1 gives ceil(4 / 1) = 4 strips.
    // Widths below 0.5 count as 0.5, so a thin wall is not cut into a great many tiny boxes.
    const int strips = std::max(1, static_cast<int>(std::ceil(length / std::max(width, 0.5f))));
    const float piece = length / strips;
    for (int i = 0; i < strips; ++i) {
        // Middle of strip i from the rectangle's centre: a length of 4 in 4 strips gives -1.5,
        // -0.5, 0.5 and 1.5. It is added before Turn, so the strips stay in line after turning.
        float off = -length / 2 + piece * (i + 0.5f);
        Vector3 local = alongX ? Vector3{centre.x + off, 0, centre.z} : Vector3{centre.x, 0, centre.z + off};
        Vector2 ps = alongX ? Vector2{piece, width} : Vector2{width, piece};
        float a = yaw * 3.14159265f / 180.0f;
        float c = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
        Vector3 w = Turn(local, yaw);
        // The smallest axis-aligned box that holds the turned strip, so it blocks no less than the
        // strip covers: a 1 x 1 strip at 45 degrees needs 0.707 + 0.707 = 1.414 each way. The
        // second component of these pairs is world z.
        grid.AddObstacle({w.x, w.z}, {ps.x * c + ps.y * sn, ps.x * sn + ps.y * c});
    }
}

}  // namespace

// Fills the catalogue with functions that build objects on demand. The lambdas capture copies of
// sizes and speeds, not the layout, so they do not depend on its lifetime, and later changes to it
// do not reach them.
void RegisterShopTemplates(AssetContainer& assets, const StageLayout& layout) {
    RegisterCarryItemTemplates(assets);
    for (ItemID id : {ItemID::Meat, ItemID::EggGrean, ItemID::EggRed, ItemID::SealedBox})
        assets.Sprite.IconDic.Add(id, std::string("icon_") + ToString(id));
    const Vector2 floorSize = layout.ReleaseFloorSize;
    assets.Prefab.ReleaseFloor = [floorSize](Transform* parent) {
        GameObject* o = GameObject::Create("ReleaseFloor", parent);
        auto* rf = o->AddComponent<ReleaseFloor>();
        rf->rf.ActivationFloor = Area("PayFloor", o->transform(), {0, 0, 0}, floorSize);
        AddBalloon(o, rf);
        return o;
    };
    const float speed = layout.CustomerSpeed, radius = layout.CustomerRadius;
    assets.Prefab.Customer = [speed, radius](Transform* parent) {
        GameObject* o = GameObject::Create("Customer", parent);
        auto* c = o->AddComponent<Customer>();
        c->MoveSpeed = speed;
        c->rf.Human = Character(o, radius, speed, true);
        return o;
    };
    assets.Effect.ReleaseShopObj = [](Transform* parent) {
        return GameObject::Create("ReleaseShopObj", parent);
    };
}

// Blocks the walls and each object whose kind has a body. Cost is not looked at, so a facility
// still to be bought already blocks its place.
std::unique_ptr<platform::NavGrid> BuildNavGrid(const StageLayout& s) {
    const float yaw = StageBase::StageYaw;
    const float hx = s.ShopSize.x / 2, hz = s.ShopSize.y / 2, t = s.WallThickness;
    // Bounds of the turned shop, walls included.
    float ext = std::sqrt((hx + t) * (hx + t) + (hz + t) * (hz + t));
    // The bounds are a square built on the half-diagonal of the outer walls, so the shop fits at
    // any yaw: outer half-sizes of 3 and 4 give 5. The last argument is 60 percent of the smaller
    // walker radius, 0.18 for radii of 0.3 and 0.35.
    auto grid = std::make_unique<platform::NavGrid>(Vector2{-ext, -ext}, Vector2{ext, ext}, s.NavCellSize,
                                                    std::min(s.CustomerRadius, s.ClerkRadius) * 0.6f);
    // Walls, outside the floor; the front wall (-z) leaves the entrance open around x = 0.
    const float piece = 1.0f;
    // Lays a straight wall in pieces of at most 1 unit: a length of 5.5 gives 6 pieces of about
    // 0.92. Walls have to run along the stage's x or z, because a piece puts its length on one
    // axis and the thickness on the other.
    auto wall = [&](Vector3 from, Vector3 to) {
        Vector3 d = to - from;
        float len = d.magnitude();
        int n = std::max(1, static_cast<int>(std::ceil(len / piece)));
        for (int i = 0; i < n; ++i) {
            Vector3 c = from + d * ((i + 0.5f) / n);
            bool alongX = std::fabs(d.x) > std::fabs(d.z);
            Vector2 size = alongX ? Vector2{len / n, t} : Vector2{t, len / n};
            AddTurnedRect(*grid, c, size, yaw);
        }
    };
    // The centre lines lie half a thickness outside the floor, so the inner faces sit on the
    // floor's edge and take no walking room.
    wall({-hx - t / 2, 0, -hz}, {-hx - t / 2, 0, hz});
    wall({hx + t / 2, 0, -hz}, {hx + t / 2, 0, hz});
    wall({-hx, 0, hz + t / 2}, {hx, 0, hz + t / 2});
    // A shop 10 wide with an entrance of 2 gets front walls from -5 to -1 and from 1 to 5.
    // FromJson insists on an entrance narrower than the shop, which keeps both lengths above zero.
    const float door = s.EntranceWidth / 2;
    wall({-hx, 0, -hz - t / 2}, {-door, 0, -hz - t / 2});
    wall({door, 0, -hz - t / 2}, {hx, 0, -hz - t / 2});
    for (const ObjectLayout& ol : s.Objects) {
        auto it = s.Kinds.find(ol.Kind);
        if (it == s.Kinds.end() || it->second.Body.x <= 0) continue;
        AddTurnedRect(*grid, ol.Pos, it->second.Body, yaw);
    }
    return grid;
}

// Facilities are built before the unlock list that points at them, and the camera root before the
// Player that is handed it. The returned struct holds plain pointers into the active scene and
// keeps nothing alive.
ShopScene BuildShopScene(const StageLayout& s) {
    ShopScene scene;
    GameObject* effects = GameObject::Create("Effects");
    auto* fx = effects->AddComponent<EffectManager>();
    (void)fx;
    GameObject* touch = GameObject::Create("Touch");
    auto* tc = touch->AddComponent<TouchController>();
    tc->SetTouchClampMag(s.TouchClampMag);

    GameObject* root = GameObject::Create(s.Name);
    Transform* stageTr = root->transform();
    auto* stage = root->AddComponent<StageBase>();
    root->AddComponent<StageTemplate>();

    std::vector<std::pair<std::string, ShopReleaseObject*>> built;
    for (const ObjectLayout& ol : s.Objects) built.emplace_back(ol.Name, BuildObject(s, ol, stageTr));
    // The unlock list follows ReleaseOrder, not Objects: with objects A, B, C and the order C, A
    // it holds C then A, and B is left out of it.
    for (const std::string& name : s.ReleaseOrder)
        for (auto& [n, obj] : built)
            if (n == name) stage->ReleaseOrderList.emplace_back(obj);

    // The walls, solid all round, the doorway included: customers walk in by the navigation grid
    // and appear inside, and the avatar stays on the floor. They overlap at the corners.
    {
        Transform* walls = GameObject::Create("Walls", stageTr)->transform();
        const float hx = s.ShopSize.x / 2, hz = s.ShopSize.y / 2, t = s.WallThickness, h = s.WallHeight;
        Solid("Back", walls, {0, 0, hz + t / 2}, {s.ShopSize.x + 2 * t, h, t});
        Solid("Front", walls, {0, 0, -hz - t / 2}, {s.ShopSize.x + 2 * t, h, t});
        Solid("Left", walls, {-hx - t / 2, 0, 0}, {t, h, s.ShopSize.y + 2 * t});
        Solid("Right", walls, {hx + t / 2, 0, 0}, {t, h, s.ShopSize.y + 2 * t});
    }

    GameObject* bonus = GameObject::Create("BonusPile", stageTr);
    bonus->transform()->SetLocalPosition(s.BonusPos);
    auto* b = bonus->AddComponent<BonusObj>();
    b->Value = s.BonusValue;
    b->rf.ActivationFloor = Area("BonusFloor", bonus->transform(), {0, 0, 0}, s.BonusFloorSize);
    // The pile is a child of its own, so switching it off leaves the bonus node and its floor
    // active.
    b->rf.BonusObj = GameObject::Create("Pile", bonus->transform());

    stage->rf.PlayerStartTr = Node("PlayerStart", stageTr, s.PlayerStart);
    stage->rf.EntranceTr = Node("Entrance", stageTr, s.Entrance);
    Transform* camRoot = Node("CameraRoot", stageTr, {0, 0, 0});
    Node("Camera", camRoot, {0, 14, -14});

    GameObject* avatar = GameObject::Create("Avatar", stageTr);
    avatar->transform()->SetLocalPosition(s.PlayerStart);
    // No agent is made for the avatar, so the speed of 0 goes unused; its real speed is Player's
    // MoveSpeed, set below.
    Human* human = Character(avatar, s.AvatarRadius, 0, false);
    auto* player = avatar->AddComponent<Player>();
    player->MoveSpeed = s.AvatarMoveSpeed;
    player->_human = human;
    player->CameraRootTr = camRoot;
    player->StageTr = stageTr;
    stage->rf.Player = player;

    scene.Stage = stage;
    scene.Avatar = player;
    scene.AvatarHuman = human;
    scene.Root = root;
    return scene;
}

}  // namespace content
