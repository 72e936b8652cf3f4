/*
 * Reads a stage layout from JSON text and checks it. Load fetches the text, and FromJson turns it
 * into a StageLayout in steps: general settings, the objects, the kinds those objects use, the
 * release order, and last CheckPlacement on the finished whole. The steps share one Reader, which
 * holds the first failure and turns later reads into no-ops, so a group of reads can be followed
 * by a single ok() check. The result grows in a local and reaches the caller only when no step
 * failed.
 */
#include "content/StageLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/Resources.h"
#include "shop/Clerk.h"

namespace content {
namespace {

using nlohmann::json;
using platform::Vector2;
using platform::Vector3;

// Reads entries of one object, remembering the first failure with its path.
class Reader {
  public:
    explicit Reader(std::string& error) : _error(error) {}
    // The error text is also the state: empty means that nothing has failed so far.
    bool ok() const { return _error.empty(); }
    // Only the first failure is kept, since later ones may just follow from it. It returns false
    // so that callers can write return Fail(...).
    bool Fail(const std::string& path, const std::string& what) {
        if (_error.empty()) _error = path + ": " + what;
        return false;
    }

    // Returns null after any earlier failure, for a missing entry, and for an absent optional one,
    // which alone records no error. An entry that is present but null counts as found and then
    // fails the caller's type check.
    const json* Get(const json& obj, const std::string& path, const char* key, bool required) {
        if (!ok()) return nullptr;
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(Join(path, key), "missing");
            return nullptr;
        }
        return &*it;
    }
    // A false result means either a failure or an absent optional entry; ok() tells them apart. In
    // both cases out is left alone, so a default set beforehand survives.
    bool Number(const json& obj, const std::string& path, const char* key, float& out, bool required,
                float min = -1e6f, bool positive = false) {
        const json* v = Get(obj, path, key, required);
        if (!v) return false;
        if (!v->is_number()) return Fail(Join(path, key), "must be a number");
        double d = v->get<double>();
        // With positive set, 0 itself is refused as well, which a min of 0 alone would let
        // through.
        if (!std::isfinite(d) || d < min || d > 1e6 || (positive && d <= 0))
            return Fail(Join(path, key), positive ? "must be a number above 0" : "is out of range");
        out = static_cast<float>(d);
        return true;
    }
    bool Int(const json& obj, const std::string& path, const char* key, int& out, bool required, int min,
             int max = 1000000000) {
        const json* v = Get(obj, path, key, required);
        if (!v) return false;
        // 3.0 is refused too, because the JSON library stores it as a floating-point number.
        if (!v->is_number_integer()) return Fail(Join(path, key), "must be a whole number");
        // Read in 64 bits so that the range is tested before narrowing: 3000000000 is refused here
        // instead of being changed by the cast to int.
        int64_t i = v->get<int64_t>();
        if (i < min || i > max)
            return Fail(Join(path, key), max == 1000000000
                                             ? "must be at least " + std::to_string(min)
                                             : "must be from " + std::to_string(min) + " to " + std::to_string(max));
        out = static_cast<int>(i);
        return true;
    }
    bool String(const json& obj, const std::string& path, const char* key, std::string& out, bool required) {
        const json* v = Get(obj, path, key, required);
        if (!v) return false;
        // An empty text is treated as an error even for an optional entry.
        if (!v->is_string() || v->get_ref<const std::string&>().empty())
            return Fail(Join(path, key), "must be a non-empty text");
        out = v->get<std::string>();
        return true;
    }
    // Takes the value itself rather than a key, so it also serves elements of a list such as
    // CustomerPlaces. The length must match exactly. On failure the first numbers may already be
    // written to out.
    bool Vec(const json& v, const std::string& path, float* out, size_t n, bool positive) {
        if (!v.is_array() || v.size() != n)
            return Fail(path, "must be a list of " + std::to_string(n) + " numbers");
        for (size_t i = 0; i < n; ++i) {
            if (!v[i].is_number()) return Fail(path, "must be a list of " + std::to_string(n) + " numbers");
            double d = v[i].get<double>();
            if (!std::isfinite(d) || std::fabs(d) > 1e6 || (positive && d <= 0))
                return Fail(path, positive ? "sizes must be above 0" : "is out of range");
            out[i] = static_cast<float>(d);
        }
        return true;
    }
    bool Vec3(const json& obj, const std::string& path, const char* key, Vector3& out, bool required) {
        const json* v = Get(obj, path, key, required);
        if (!v) return false;
        // A local buffer, because Vec can fail halfway; out changes only when all three numbers
        // are good.
        float f[3];
        if (!Vec(*v, Join(path, key), f, 3, false)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    bool Vec2(const json& obj, const std::string& path, const char* key, Vector2& out, bool required,
              bool positive) {
        const json* v = Get(obj, path, key, required);
        if (!v) return false;
        float f[2];
        if (!Vec(*v, Join(path, key), f, 2, positive)) return false;
        out = {f[0], f[1]};
        return true;
    }
    const json* Object(const json& obj, const std::string& path, const char* key, bool required) {
        const json* v = Get(obj, path, key, required);
        if (!v) return nullptr;
        if (!v->is_object()) {
            Fail(Join(path, key), "must be an object");
            return nullptr;
        }
        return v;
    }
    // Builds the path shown in errors: "Shop" and "Size" give "Shop.Size", while an entry at the
    // top level, with an empty path, is just its key.
    static std::string Join(const std::string& path, const char* key) {
        return path.empty() ? std::string(key) : path + "." + key;
    }

  private:
    // A reference to the caller's string, which must outlive the reader.
    std::string& _error;
};

// Every facility but undefined, which places nothing.
bool ParseFacility(std::string_view text, FacilityID& out) {
    const std::optional<FacilityID> id = platform::ValueOf(FacilityIDNames, text);
    if (!id || *id == FacilityID::undefined) return false;
    out = *id;
    return true;
}

// The floors and points each kind must declare.
struct KindNeeds {
    std::vector<const char*> floors, points;
};
// These names are both the required JSON keys and the keys under which ParseKindLayout stores the
// entries. Other names in the file are not read. A clerk has none, so its Floors and Points may be
// left out.
KindNeeds NeedsOf(ObjectKind k) {
    switch (k) {
        case ObjectKind::ItemGenerator:
            return {{"Pickup"}, {"Generate0", "Generate1", "Clerk"}};
        case ObjectKind::ItemConverter:
            return {
                {"Import", "Export"},
                {"ImportHop", "ImportSwallow", "ImportClerk", "ExportAppear", "ExportPile", "ExportClerk"}};
        case ObjectKind::DisplayStand:
            return {{"Floor"}, {"Clerk"}};
        case ObjectKind::CashRegister:
            return {{"Operator", "Cash"},
                    {"BoxPt", "AccountingPoint", "DirTr", "CashPointTr", "ClerkDestTr"}};
        case ObjectKind::Clerk:
            return {};
    }
    return {};
}

bool ParseItem(Reader& r, const json& obj, const std::string& path, const char* key, ItemID& out) {
    std::string text;
    if (!r.String(obj, path, key, text, true)) return false;
    // undefined and Money are refused even when they parse as item names, so no object can be set
    // to make, take or show them.
    if (!TryParseItemID(text, out) || out == ItemID::undefined || out == ItemID::Money)
        return r.Fail(Reader::Join(path, key), "unknown item \"" + text + "\"");
    return true;
}

bool ParseKindLayout(Reader& r, const json& j, const std::string& path, ObjectKind kind, KindLayout& out) {
    KindNeeds needs = NeedsOf(kind);
    // A clerk may go without a body. CheckPlacement takes Body.x > 0 as the sign that there is
    // one.
    r.Vec2(j, path, "Body", out.Body, kind != ObjectKind::Clerk, true);
    if (const json* floors = r.Object(j, path, "Floors", !needs.floors.empty())) {
        for (const char* name : needs.floors) {
            std::string fp = Reader::Join(path, "Floors");
            const json* f = r.Object(*floors, fp, name, true);
            if (!f) return false;
            FloorLayout fl;
            std::string p = Reader::Join(fp, name);
            // A failed read does not stop the loop body, so a half-filled floor may be stored.
            // That does no harm to the result: the function returns ok(), and FromJson then drops
            // the whole layout.
            r.Vec3(*f, p, "Pos", fl.Pos, true);
            r.Vec2(*f, p, "Size", fl.Size, true, true);
            out.Floors[name] = fl;
        }
    }
    if (const json* points = r.Object(j, path, "Points", !needs.points.empty())) {
        for (const char* name : needs.points) {
            Vector3 v;
            if (!r.Vec3(*points, Reader::Join(path, "Points"), name, v, true)) return false;
            out.Points[name] = v;
        }
    }
    if (kind == ObjectKind::ItemConverter) r.Number(j, path, "ConvertTime", out.ConvertTime, false, 0, true);
    if (kind == ObjectKind::CashRegister)
        r.Number(j, path, "BoxCloseAnimTime", out.BoxCloseAnimTime, false, 0);
    // Without ok() here, an earlier failure would still make the code below go on with entries it
    // cannot read.
    if (kind == ObjectKind::DisplayStand && r.ok()) {
        const json* places = r.Get(j, path, "CustomerPlaces", true);
        if (!places) return false;
        std::string pp = Reader::Join(path, "CustomerPlaces");
        if (!places->is_array() || places->empty()) return r.Fail(pp, "must list at least one place");
        for (size_t i = 0; i < places->size(); ++i) {
            float f[3];
            if (!r.Vec((*places)[i], pp + "[" + std::to_string(i) + "]", f, 3, false)) return false;
            out.CustomerPlaces.push_back({f[0], f[1], f[2]});
        }
        const json* slots = r.Object(j, path, "Slots", true);
        if (!slots) return false;
        std::string sp = Reader::Join(path, "Slots");
        Vector3 origin, step;
        int columns = 0, count = 0;
        r.Vec3(*slots, sp, "Origin", origin, true);
        r.Vec3(*slots, sp, "Step", step, true);
        // A full stand holds 12; every slot is built, so a count far beyond that is a typo, not a stand.
        r.Int(*slots, sp, "Columns", columns, true, 1, 1000);
        r.Int(*slots, sp, "Count", count, true, 12, 1000);
        // Must come before the loop: after a failed read columns may still be 0, and the remainder
        // and division below would divide by zero.
        if (!r.ok()) return false;
        // Rows of `columns` eggs in x; each next row steps back in z and up in y.
        for (int i = 0; i < count; ++i) {
            // With 4 columns, slot 5 has c = 1 and row = 1, so it lies one Step.x to the side and
            // one Step.y and Step.z on from Origin.
            int c = i % columns, row = i / columns;
            out.Slots.push_back({origin.x + step.x * c, origin.y + step.y * row, origin.z + step.z * row});
        }
    }
    return r.ok();
}

// What stands on the shop floor, seen from above in the stage's frame.
struct Footprint {
    enum class Type { Floor, Body, ReleaseFloor } type = Type::Floor;
    int owner = -1;    // index in Objects; -1 for the bonus pile
    std::string name;  // a floor's name in its kind
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;

    // Turns a centre and a size into edges; size.y runs along z. Centre (2, 0, 3) with size (4, 2)
    // covers x 0 to 4 and z 2 to 4, and the height is ignored.
    static Footprint At(Type type, int owner, std::string name, Vector3 centre, Vector2 size) {
        return {type, owner, std::move(name), centre.x - size.x / 2, centre.z - size.y / 2, centre.x + size.x / 2,
                centre.z + size.y / 2};
    }
    // Overlapping over an area; floors that only share an edge do not.
    bool Overlaps(const Footprint& o) const {
        // The tolerance absorbs rounding in the sums of positions. For x 0 to 2 beside x 2 to 4
        // the second test asks 2 < 2 - 0.0001, which is false, so they do not overlap.
        constexpr float e = 1e-4f;
        return x0 < o.x1 - e && o.x0 < x1 - e && z0 < o.z1 - e && o.z0 < z1 - e;
    }
};

// Gives the index and the name together, as in Objects[3] ("Stand"), so the entry can be found
// either way.
std::string ObjectName(const StageLayout& s, int i) {
    return "Objects[" + std::to_string(i) + "] (\"" + s.Objects[static_cast<size_t>(i)].Name + "\")";
}

// How a footprint is named as the other party of an overlap.
std::string Describe(const StageLayout& s, const Footprint& f) {
    if (f.owner < 0) return "the bonus pile's floor";
    switch (f.type) {
        case Footprint::Type::Floor:
            return "the floor \"" + f.name + "\" of " + ObjectName(s, f.owner);
        case Footprint::Type::Body:
            return "the body of " + ObjectName(s, f.owner);
        case Footprint::Type::ReleaseFloor:
            return "the release floor of " + ObjectName(s, f.owner);
    }
    return "";
}

// The entry that places a footprint, and how it is named there.
std::pair<std::string, std::string> Subject(const Footprint& f) {
    // The bonus pile has no entry in Objects, so a negative owner must be handled before an index
    // is built from it.
    if (f.owner < 0) return {"BonusPile.Pos", "its floor"};
    std::string obj = "Objects[" + std::to_string(f.owner) + "]";
    switch (f.type) {
        case Footprint::Type::Floor:
            return {obj + ".Pos", "its floor \"" + f.name + "\""};
        case Footprint::Type::Body:
            return {obj + ".Pos", "its body"};
        case Footprint::Type::ReleaseFloor:
            // A release floor has its own offset in the layout, so the error points to that entry
            // instead of the object's Pos.
            return {obj + ".ReleaseFloorPos", "its release floor"};
    }
    return {};
}

// Floors, bodies and release floors that can stand at the same time must not overlap (a
// character standing on both would be in two areas at once, or could not reach a floor at all),
// and everything must stand inside the walls, which close the shop all round but for its door.
bool CheckPlacement(const StageLayout& s, Reader& r) {
    using Type = Footprint::Type;
    // A kind's own floors and body stand together wherever the kind is placed.
    for (const auto& [kind, k] : s.Kinds) {
        // Checked once per kind, so a clash inside a kind is reported under Kinds and not again
        // for every object of it. The pair loop further down relies on this when it skips
        // footprints with the same owner. Owner 0 is only a filler here.
        const std::string path = std::string("Kinds.") + ToString(kind) + ".Floors.";
        for (auto a = k.Floors.begin(); a != k.Floors.end(); ++a) {
            const Footprint fa = Footprint::At(Type::Floor, 0, a->first, a->second.Pos, a->second.Size);
            // Stopping at a compares each pair once and never a floor with itself.
            for (auto b = k.Floors.begin(); b != a; ++b)
                if (fa.Overlaps(Footprint::At(Type::Floor, 0, b->first, b->second.Pos, b->second.Size)))
                    return r.Fail(path + a->first, "overlaps Floors." + b->first);
            // The body is centred on the object's origin, hence the empty position.
            if (k.Body.x > 0 && fa.Overlaps(Footprint::At(Type::Body, 0, "", {}, k.Body)))
                return r.Fail(path + a->first, "lies under the kind's Body");
        }
    }

    // Everything that takes up floor space, in the shop's frame: the floors and body of each
    // object, moved by its Pos, and its release floor.
    std::vector<Footprint> all;
    for (size_t i = 0; i < s.Objects.size(); ++i) {
        const ObjectLayout& o = s.Objects[i];
        const int owner = static_cast<int>(i);
        const KindLayout& k = s.Kind(o.Kind);
        for (const auto& [name, f] : k.Floors) all.push_back(Footprint::At(Type::Floor, owner, name, o.Pos + f.Pos, f.Size));
        if (k.Body.x > 0) all.push_back(Footprint::At(Type::Body, owner, "", o.Pos, k.Body));
        // An object that costs nothing gets no release floor, so its ReleaseFloorPos is not
        // checked.
        if (o.Cost > 0)
            all.push_back(Footprint::At(Type::ReleaseFloor, owner, "", o.Pos + o.ReleaseFloorPos, s.ReleaseFloorSize));
    }
    all.push_back(Footprint::At(Type::Floor, -1, "", s.BonusPos, s.BonusFloorSize));

    // The shop is centred on the origin, so half its size is the limit on either side. The
    // tolerance lets a footprint touch the limit exactly.
    const float hx = s.ShopSize.x / 2, hz = s.ShopSize.y / 2, e = 1e-4f;
    auto inside = [&](float x, float z) { return std::fabs(x) <= hx + e && std::fabs(z) <= hz + e; };
    if (!inside(s.PlayerStart.x, s.PlayerStart.z)) return r.Fail("PlayerStart", "is outside the shop's walls");
    if (!inside(s.Entrance.x, s.Entrance.z)) return r.Fail("Entrance", "is outside the shop's walls");
    // Two opposite corners are enough, because footprints and shop are both rectangles along the
    // axes.
    for (const Footprint& f : all)
        if (!inside(f.x0, f.z0) || !inside(f.x1, f.z1)) {
            auto [entry, what] = Subject(f);
            return r.Fail(entry, what + " reaches past the shop's walls");
        }

    auto inOrder = [&](int owner) {
        const std::string& name = s.Objects[static_cast<size_t>(owner)].Name;
        return std::find(s.ReleaseOrder.begin(), s.ReleaseOrder.end(), name) != s.ReleaseOrder.end();
    };
    // Each pair is met once, with the later footprint as the subject of the error and the earlier
    // one as the other party. The bonus pile was added last, so its overlaps are reported on
    // BonusPile.Pos.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            const Footprint &a = all[i], &b = all[j];
            if (a.owner == b.owner && a.owner >= 0) continue;  // the kind's own, or never at once
            // Release floors of the unlock order stand one at a time; the rest all come together
            // after it.
            if (a.type == Type::ReleaseFloor && b.type == Type::ReleaseFloor && (inOrder(a.owner) || inOrder(b.owner)))
                continue;
            if (!a.Overlaps(b)) continue;
            auto [entry, what] = Subject(a);
            return r.Fail(entry, what + " overlaps " + Describe(s, b));
        }
    return true;
}

}  // namespace

const char* ToString(ObjectKind kind) { return platform::NameOf(ObjectKindNames, kind); }

// Returns null for an unknown name. The pointer leads into Objects, so it must not be kept across
// a change to that vector.
const ObjectLayout* StageLayout::FindObject(std::string_view name) const {
    for (const auto& o : Objects)
        if (o.Name == name) return &o;
    return nullptr;
}

// On failure out keeps its former content and error holds one line; on success error is empty.
bool StageLayout::FromJson(std::string_view text, std::string_view fileName, StageLayout& out,
                           std::string& error) {
    error.clear();
    std::string inner;
    Reader r(inner);
    // Adds the file name to the reader's message, giving for example "shop.json: Shop.Size:
    // missing".
    auto done = [&]() {
        if (inner.empty()) return true;
        error = std::string(fileName) + ": " + inner;
        return false;
    };
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next line
    // tests.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = std::string(fileName) + ": not a JSON object";
        return false;
    }
    StageLayout s;
    s.FileName = std::string(fileName);
    r.String(j, "", "Name", s.Name, true);

    if (const json* shop = r.Object(j, "", "Shop", true)) {
        r.Vec2(*shop, "Shop", "Size", s.ShopSize, true, true);
        r.Number(*shop, "Shop", "WallThickness", s.WallThickness, true, 0, true);
        r.Number(*shop, "Shop", "WallHeight", s.WallHeight, false, 0, true);
        r.Number(*shop, "Shop", "EntranceWidth", s.EntranceWidth, true, 0, true);
        r.Number(*shop, "Shop", "NavCellSize", s.NavCellSize, false, 0.05f);
        // Compared only when both values were really read; otherwise a default could cause a
        // misleading second complaint.
        if (r.ok() && s.EntranceWidth >= s.ShopSize.x)
            r.Fail("Shop.EntranceWidth", "must be narrower than the shop");
    }
    r.Vec3(j, "", "PlayerStart", s.PlayerStart, true);
    r.Vec3(j, "", "Entrance", s.Entrance, true);
    if (const json* a = r.Object(j, "", "Avatar", true)) {
        r.Number(*a, "Avatar", "MoveSpeed", s.AvatarMoveSpeed, true, 0, true);
        r.Number(*a, "Avatar", "TouchClampMag", s.TouchClampMag, false, 0, true);
        r.Number(*a, "Avatar", "Radius", s.AvatarRadius, false, 0, true);
    }
    if (const json* c = r.Object(j, "", "Customer", true)) {
        r.Number(*c, "Customer", "Speed", s.CustomerSpeed, true, 0, true);
        r.Number(*c, "Customer", "Radius", s.CustomerRadius, false, 0, true);
    }
    if (const json* c = r.Object(j, "", "Clerk", true)) {
        r.Number(*c, "Clerk", "Speed", s.ClerkSpeed, true, 0, true);
        r.Number(*c, "Clerk", "Radius", s.ClerkRadius, false, 0, true);
    }
    // The section may be left out, which keeps the default size, but if it is there it must give
    // Size.
    if (const json* f = r.Object(j, "", "ReleaseFloor", false))
        r.Vec2(*f, "ReleaseFloor", "Size", s.ReleaseFloorSize, true, true);
    if (const json* b = r.Object(j, "", "BonusPile", true)) {
        r.Vec3(*b, "BonusPile", "Pos", s.BonusPos, true);
        r.Vec2(*b, "BonusPile", "FloorSize", s.BonusFloorSize, false, true);
        r.Int(*b, "BonusPile", "Value", s.BonusValue, false, 0);
    }
    if (!r.ok()) return done();

    const json* kinds = r.Object(j, "", "Kinds", true);
    const json* objects = r.Get(j, "", "Objects", true);
    const json* order = r.Get(j, "", "ReleaseOrder", true);
    // All three entries are required, so once this check passes none of the pointers is null.
    if (!r.ok()) return done();

    if (!objects->is_array() || objects->empty()) {
        r.Fail("Objects", "must list at least one object");
        return done();
    }
    // used collects the kinds that need a description, names keeps object names unique, and keys
    // keeps each pair of facility and ID unique.
    std::set<ObjectKind> used;
    std::set<std::string> names;
    std::set<std::pair<int, int>> keys;
    for (size_t i = 0; i < objects->size() && r.ok(); ++i) {
        const json& o = (*objects)[i];
        std::string p = "Objects[" + std::to_string(i) + "]";
        if (!o.is_object()) {
            r.Fail(p, "must be an object");
            break;
        }
        ObjectLayout ol;
        std::string kindText, facText;
        if (!r.String(o, p, "Name", ol.Name, true)) break;
        // ReleaseOrder refers to objects by name, so two with the same name could not be told
        // apart.
        if (!names.insert(ol.Name).second) {
            r.Fail(p + ".Name", "\"" + ol.Name + "\" is used twice");
            break;
        }
        if (r.String(o, p, "Kind", kindText, true) &&
            !platform::TryParseName(ObjectKindNames, kindText, ol.Kind))
            r.Fail(p + ".Kind", "unknown kind \"" + kindText + "\"");
        if (r.String(o, p, "Facility", facText, true) && !ParseFacility(facText, ol.Facility))
            r.Fail(p + ".Facility", "unknown facility \"" + facText + "\"");
        r.Int(o, p, "ID", ol.ID, true, 0);
        r.Int(o, p, "Cost", ol.Cost, true, 0);
        r.Vec3(o, p, "Pos", ol.Pos, true);
        r.Vec3(o, p, "ReleaseFloorPos", ol.ReleaseFloorPos, false);
        // Stops before the key is formed, since a failed read would leave Facility or ID at a
        // default.
        if (!r.ok()) break;
        // The same ID may appear again under another facility; only the pair has to differ.
        if (!keys.insert({static_cast<int>(ol.Facility), ol.ID}).second) {
            r.Fail(p + ".ID", "another " + facText + " has ID " + std::to_string(ol.ID));
            break;
        }
        // Each kind reads its own extra entries. Failures are left in the reader and end the loop
        // through its condition.
        switch (ol.Kind) {
            case ObjectKind::ItemGenerator:
            case ObjectKind::DisplayStand:
                ParseItem(r, o, p, "Item", ol.Item);
                break;
            case ObjectKind::ItemConverter:
                ParseItem(r, o, p, "Import", ol.Import);
                ParseItem(r, o, p, "Export", ol.Export);
                break;
            case ObjectKind::Clerk: {
                std::string task;
                if (r.String(o, p, "Task", task, true)) {
                    if (const auto t = platform::ValueOf(Clerk::TaskTypeNames, task))
                        ol.Task = static_cast<int>(*t);
                    else
                        r.Fail(p + ".Task", "unknown task \"" + task + "\"");
                }
                break;
            }
            case ObjectKind::CashRegister:
                break;
        }
        used.insert(ol.Kind);
        s.Objects.push_back(ol);
    }
    if (!r.ok()) return done();

    // Only kinds that some object uses must be described; others under Kinds are not read at all.
    for (ObjectKind k : used) {
        const char* name = ToString(k);
        const json* kj = r.Object(*kinds, "Kinds", name, true);
        if (!kj) break;
        ParseKindLayout(r, *kj, std::string("Kinds.") + name, k, s.Kinds[k]);
    }
    if (!r.ok()) return done();

    if (!order->is_array()) {
        r.Fail("ReleaseOrder", "must be a list of object names");
        return done();
    }
    std::set<std::string> ordered;
    for (size_t i = 0; i < order->size(); ++i) {
        std::string p = "ReleaseOrder[" + std::to_string(i) + "]";
        const json& e = (*order)[i];
        if (!e.is_string()) {
            r.Fail(p, "must be an object name");
            break;
        }
        std::string name = e.get<std::string>();
        // Works because every object is already in s.Objects; the order has to be read after them.
        if (!s.FindObject(name)) {
            r.Fail(p, "no object is named \"" + name + "\"");
            break;
        }
        // Objects may be missing from the order, but none may stand in it twice.
        if (!ordered.insert(name).second) {
            r.Fail(p, "\"" + name + "\" is listed twice");
            break;
        }
        s.ReleaseOrder.push_back(name);
    }
    if (!r.ok()) return done();
    // Comes last because it needs the objects, their kinds and the release order together.
    if (!CheckPlacement(s, r)) return done();
    out = std::move(s);
    return true;
}

// resourcePath is given without its extension; the form with .json is used for messages and is
// stored as the layout's FileName.
bool StageLayout::Load(std::string_view resourcePath, StageLayout& out, std::string& error) {
    std::string text, file;
    std::string shown = std::string(resourcePath) + ".json";
    if (!platform::Resources::TryLoadJson(resourcePath, text, &file)) {
        // The file name reported by the loader is added only if there is one.
        error = shown + ": cannot be read" + (file.empty() ? std::string() : " (" + file + ")");
        return false;
    }
    return FromJson(text, shown, out, error);
}

}  // namespace content
