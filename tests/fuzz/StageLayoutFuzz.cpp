// The stage file. Any text is either refused with one message that names the file, or gives a
// layout the stage build can use without looking further: every object listed in the unlock
// order exists, every kind in use has the floors and points its facilities reach for, pairs
// of kind and id are distinct and every display stand has its places and slots.
#include <set>
#include <string>
#include <utility>

#include "content/StageLayout.h"
#include "fuzz/FuzzTarget.h"

namespace {

bool Has(const content::KindLayout& k, std::initializer_list<const char*> floors,
         std::initializer_list<const char*> points) {
    for (const char* f : floors)
        if (!k.Floors.count(f)) return false;
    for (const char* p : points)
        if (!k.Points.count(p)) return false;
    return true;
}

}  // namespace

QUORVALE_FUZZ_TARGET(StageLayout) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    content::StageLayout layout;
    std::string error;
    if (!content::StageLayout::FromJson(text, "Stages/Fuzz.json", layout, error)) {
        FUZZ_CHECK(error.rfind("Stages/Fuzz.json: ", 0) == 0, error);
        FUZZ_CHECK(layout.Objects.empty());
        return 0;
    }
    FUZZ_CHECK(error.empty());
    FUZZ_CHECK(!layout.Objects.empty() && !layout.Name.empty());
    FUZZ_CHECK(layout.ShopSize.x > 0 && layout.ShopSize.y > 0 && layout.EntranceWidth < layout.ShopSize.x);

    std::set<std::pair<int, int>> keys;
    for (const content::ObjectLayout& o : layout.Objects) {
        FUZZ_CHECK(keys.insert({static_cast<int>(o.Facility), o.ID}).second, o.Name);
        FUZZ_CHECK(o.Cost >= 0 && o.ID >= 0);
        FUZZ_CHECK(layout.FindObject(o.Name) == &o, o.Name);
        FUZZ_CHECK(layout.Kinds.count(o.Kind), o.Name);
        const content::KindLayout& k = layout.Kind(o.Kind);
        switch (o.Kind) {
            case content::ObjectKind::ItemGenerator:
                FUZZ_CHECK(Has(k, {"Pickup"}, {"Generate0", "Generate1", "Clerk"}));
                break;
            case content::ObjectKind::ItemConverter:
                FUZZ_CHECK(Has(k, {"Import", "Export"},
                               {"ImportHop", "ImportSwallow", "ImportClerk", "ExportAppear", "ExportPile",
                                "ExportClerk"}));
                FUZZ_CHECK(k.ConvertTime > 0);
                break;
            case content::ObjectKind::DisplayStand:
                FUZZ_CHECK(Has(k, {"Floor"}, {"Clerk"}));
                FUZZ_CHECK(!k.CustomerPlaces.empty() && k.Slots.size() >= 12);
                break;
            case content::ObjectKind::CashRegister:
                FUZZ_CHECK(Has(k, {"Operator", "Cash"},
                               {"BoxPt", "AccountingPoint", "DirTr", "CashPointTr", "ClerkDestTr"}));
                break;
            case content::ObjectKind::Clerk:
                break;
        }
        for (const auto& [name, floor] : k.Floors) FUZZ_CHECK(floor.Size.x > 0 && floor.Size.y > 0, name);
    }
    std::set<std::string> ordered;
    for (const std::string& name : layout.ReleaseOrder) {
        FUZZ_CHECK(layout.FindObject(name), name);
        FUZZ_CHECK(ordered.insert(name).second, name);
    }
    return 0;
}
