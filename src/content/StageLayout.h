#pragma once
// The designer's layout of a stage, read from "Stages/<name>.json": the shop's walls and
// entrance, where everything stands, the geometry of each facility kind, costs, the unlock
// order and the characters' tunables. Positions are in the stage's own frame (before the
// stage node's turn); a facility's points and floors are relative to the facility.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/FacilityID.h"
#include "persistence/ItemID.h"
#include "platform/EnumTable.h"
#include "platform/Math.h"

namespace content {

struct FloorLayout {
    platform::Vector3 Pos{};
    platform::Vector2 Size{1, 1};
};

// Geometry shared by the facilities of one kind.
struct KindLayout {
    platform::Vector2 Body{0, 0};  // footprint that characters walk around (x, z); 0 for none
    std::map<std::string, FloorLayout, std::less<>> Floors;
    std::map<std::string, platform::Vector3, std::less<>> Points;
    std::vector<platform::Vector3> CustomerPlaces;  // display stands
    std::vector<platform::Vector3> Slots;           // display stands: one per stored egg
    float ConvertTime = 3;                          // converters' animal
    float BoxCloseAnimTime = 1;                     // register

    const FloorLayout& Floor(std::string_view name) const { return Floors.find(name)->second; }
    platform::Vector3 Point(std::string_view name) const { return Points.find(name)->second; }
};

enum class ObjectKind { ItemGenerator, ItemConverter, DisplayStand, CashRegister, Clerk };
inline constexpr auto ObjectKindNames = platform::EnumNames<ObjectKind>({
    {ObjectKind::ItemGenerator, "ItemGenerator"},
    {ObjectKind::ItemConverter, "ItemConverter"},
    {ObjectKind::DisplayStand, "DisplayStand"},
    {ObjectKind::CashRegister, "CashRegister"},
    {ObjectKind::Clerk, "Clerk"},
});
const char* ToString(ObjectKind kind);

struct ObjectLayout {
    std::string Name;
    ObjectKind Kind = ObjectKind::ItemGenerator;
    ::FacilityID Facility = ::FacilityID::undefined;
    int ID = 0;
    int Cost = 0;
    platform::Vector3 Pos{};
    platform::Vector3 ReleaseFloorPos{};  // relative to Pos
    ItemID Item = ItemID::undefined;      // generator product, stand egg
    ItemID Import = ItemID::undefined;    // converter intake
    ItemID Export = ItemID::undefined;    // converter product
    int Task = 0;                         // clerks: Clerk::TaskType value
};

struct StageLayout {
    std::string FileName;  // for messages
    std::string Name;

    platform::Vector2 ShopSize{14, 20};
    float WallThickness = 0.3f;
    float WallHeight = 2.5f;
    float EntranceWidth = 3;
    float NavCellSize = 0.25f;

    platform::Vector3 PlayerStart{};
    platform::Vector3 Entrance{};

    float AvatarMoveSpeed = 100;  // full deflection walks MoveSpeed × TouchClampMag units a second
    float TouchClampMag = 0.05f;
    float AvatarRadius = 0.4f;
    float CustomerSpeed = 3.5f, CustomerRadius = 0.35f;
    float ClerkSpeed = 3.5f, ClerkRadius = 0.35f;
    platform::Vector2 ReleaseFloorSize{2, 2};

    platform::Vector3 BonusPos{};
    platform::Vector2 BonusFloorSize{1.4f, 1.4f};
    int BonusValue = 20;

    std::map<ObjectKind, KindLayout> Kinds;
    std::vector<ObjectLayout> Objects;
    std::vector<std::string> ReleaseOrder;  // object names, in unlock order

    const ObjectLayout* FindObject(std::string_view name) const;
    const KindLayout& Kind(ObjectKind kind) const { return Kinds.at(kind); }

    // Parses and checks a layout. A missing or wrong entry fails with one message naming the
    // file and the entry ("Stages/Stage1.json: Objects[3].Cost: ...").
    static bool FromJson(std::string_view text, std::string_view fileName, StageLayout& out,
                         std::string& error);
    // Reads "<resourcePath>.json" through platform::Resources.
    static bool Load(std::string_view resourcePath, StageLayout& out, std::string& error);
};

}  // namespace content
