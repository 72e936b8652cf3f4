/*
 * Collects the state of a running shop into one JSON object and turns such an object into text.
 * Build takes the clock, coins, avatar, shop objects, clerks, message and banknote times, and
 * ToText writes the result on one line. Both pass the numbers through FiniteNumbers, so values
 * added between the two calls are covered as well. A missing stage or avatar gives zeros and empty
 * containers, which keeps the top-level keys the same for readers and for the replay comparison.
 */
#include "run/StateDump.h"

#include <cmath>
#include <limits>
#include <vector>

#include "framework/SystemMessage.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "play/Const.h"
#include "shop/CashRegister.h"
#include "shop/Clerk.h"
#include "shop/DisplayStand.h"
#include "shop/Human.h"
#include "shop/ItemConverter.h"
#include "shop/ItemGenerator.h"
#include "shop/MoneyStorage.h"
#include "shop/PlayerStorage.h"
#include "shop/ReleaseFloor.h"
#include "shop/StageBase.h"
#include "shop/StorageBase.h"

namespace run {
namespace {

// The first matching type decides. A type not listed gives 0, as does a generator or clerk without
// a storage. For a cash register the result is the storage's Value, not a Count.
int StoredOf(ShopReleaseObject* o) {
    if (auto* g = dynamic_cast<ItemGenerator*>(o)) return g->Storage() ? g->Storage()->Count() : 0;
    if (auto* c = dynamic_cast<ItemConverter*>(o)) return c->SupplyStorage().Count();
    if (auto* d = dynamic_cast<DisplayStand*>(o)) return d->Storage().Count();
    if (auto* r = dynamic_cast<CashRegister*>(o)) return r->Storage().Value;
    if (auto* k = dynamic_cast<Clerk*>(o)) return k->Storage() ? k->Storage()->Count() : 0;
    return 0;
}

// A JSON writer turns NaN and infinities into null; a reader expecting a number then fails. The
// dump always holds numbers: NaN as 0, infinities as the largest float of their sign.
void FiniteNumbers(nlohmann::json& j) {
    if (j.is_number_float()) {
        const double v = j.get<double>();
        if (std::isnan(v)) {
            j = 0.0;
        } else if (std::isinf(v)) {
            // The float limit, about 3.4e38, still fits a reader that stores the number as a
            // float; the double limit would turn back into infinity there.
            const double max = std::numeric_limits<float>::max();
            j = v > 0 ? max : -max;
        }
    } else if (j.is_structured()) {
        // The reference matters: the replacement has to land in the tree itself. Integers, strings
        // and booleans pass through untouched.
        for (auto& e : j) FiniteNumbers(e);
    }
}

}  // namespace

nlohmann::json StateDump::Build(StageBase* stage, Human* avatar, int64_t frame, int64_t served) {
    nlohmann::json out = nlohmann::json::object();
    out["time"] = platform::Time::timeAsDouble();
    out["frame"] = frame;
    out["coins"] = Const::Coin.Value;
    out["totalCoins"] = Const::TotalCoin.Value;
    out["served"] = served;
    out["customers"] = stage ? stage->CustomerCount() : 0;
    nlohmann::json av = nlohmann::json::object();
    if (avatar) {
        platform::Vector3 p = avatar->transform()->position();
        av["pos"] = {p.x, p.y, p.z};
        av["carrying"] = avatar->Storage ? avatar->Storage->Count() : 0;
        // The carried item counts just while the storage holds something, so an ID left over from
        // an emptied storage is not reported.
        av["item"] = ToString(avatar->Storage && avatar->Storage->Count() > 0 ? avatar->CarryItemID
                                                                              : ItemID::undefined);
    }
    out["avatar"] = av;

    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json clerks = nlohmann::json::array();
    if (stage) {
        std::vector<ShopReleaseObject*> all;
        // The true asks for inactive children too; without them, objects that are not open yet
        // would drop out of the list.
        stage->gameObject()->GetComponentsInChildren(all, true);
        for (ShopReleaseObject* o : all) {
            const ShopReleaseData& d = o->ReleaseData;
            // Being released is not enough for "open": the object must be active as well. Failing
            // that, an existing release floor gives "floor", and without one the object is
            // "hidden".
            const char* state = o->IsReleased() && o->gameObject()->activeInHierarchy() ? "open"
                                : d.ReleaseFloor                                        ? "floor"
                                                                                        : "hidden";
            int paid = d.Paid;
            // While a release floor exists, its storage has the current amount, and d.Paid is used
            // when there is none.
            if (ReleaseFloor* f = d.ReleaseFloor.get()) paid = f->Storage().Value;
            objects.push_back({{"facility", ToString(d.FacilityID)},
                               {"id", d.ID},
                               {"name", o->gameObject()->name},
                               {"state", state},
                               {"paid", paid},
                               {"cost", d.Cost},
                               {"itemCount", d.ItemCount},
                               {"stored", StoredOf(o)}});
            // A released clerk appears in both lists, and the id links the two entries. One not
            // yet released is found under objects alone.
            if (auto* c = dynamic_cast<Clerk*>(o); c && o->IsReleased())
                clerks.push_back({{"id", d.ID},
                                  {"task", platform::NameOf(Clerk::TaskTypeNames, c->CurrentTask())},
                                  {"carrying", c->Storage() ? c->Storage()->Count() : 0}});
        }
    }
    out["objects"] = objects;
    out["clerks"] = clerks;
    SystemMessage* msg = SystemMessage::Inst();
    // The label may still hold the text of a message that has gone, so it is read just while the
    // message is shown.
    out["systemMessage"] = msg && msg->IsShown() ? msg->Label().text : std::string();
    nlohmann::json banknotes = nlohmann::json::array();
    // Milliseconds are all a reader can use, and they keep the line short.
    for (double t : Const::Session::BanknoteTimes) banknotes.push_back(std::round(t * 1000.0) / 1000.0);
    out["banknotes"] = banknotes;
    // Has to come last, once the fields are filled in, because it changes the finished tree in
    // place.
    FiniteNumbers(out);
    return out;
}

std::string StateDump::ToText(const nlohmann::json& dump) {
    nlohmann::json copy = dump;  // front ends add their own fields after Build
    FiniteNumbers(copy);
    return copy.dump();
}

}  // namespace run
