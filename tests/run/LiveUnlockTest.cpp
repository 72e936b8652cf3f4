#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "content/StageLayout.h"
#include "platform/Log.h"
#include "platform/TempDir.h"
#include "play/Game.h"
#include "run/ShopOnlySession.h"
#include "shop/DummyCash.h"
#include "shop/MoneyStorage.h"
#include "shop/ReleaseFloor.h"
#include "shop/ShopReleaseObject.h"
#include "shop/StageBase.h"

using run::SessionOptions;
using run::ShopOnlySession;

namespace {

std::vector<std::string> CarryTasks() {
    std::vector<std::string> out;
    for (const CarryTask& t : Game::Inst()->CarryTaskList) {
        char line[160];
        std::snprintf(line, sizeof line, "%s %d (%.2f %.2f) -> %d (%.2f %.2f)", ToString(t.ItemID),
                      static_cast<int>(t.SupplyID), t.Start.x, t.Start.z, static_cast<int>(t.ReceiveID),
                      t.End.x, t.End.z);
        out.push_back(line);
    }
    return out;
}

// Pays the rest of the one unlockable whose floor stands first (the unlock order, then the others);
// false when everything is open.
bool OpenNext() {
    std::vector<platform::Ref<ShopReleaseObject>> all = StageBase::Inst->ReleaseOrderList;
    all.insert(all.end(), StageBase::Inst->OtherReleaseObjList.begin(),
               StageBase::Inst->OtherReleaseObjList.end());
    for (auto& ref : all) {
        ReleaseFloor* floor = ref && !ref->IsReleased() ? ref->ReleaseData.ReleaseFloor.get() : nullptr;
        if (!floor) continue;
        DummyCash rest(floor->Storage().MaxCount() - floor->Storage().Value);
        EXPECT_TRUE(floor->Storage().TryReceiveRequest(&rest));
        return true;
    }
    return false;
}

}  // namespace

// Each launch opens the next unlockable during the play; the carry tasks it brings are there at
// once, and the list is the one the next launch builds from the saved shop. The second layout
// stands the extra generator early in the stage, so the tasks it brings at the very end of the
// unlocks go into the middle of the list.
TEST(LiveUnlockTest, AFacilityOpenedDuringThePlayBringsTheTasksAFreshBuildGives) {
    platform::Debug::SetCapture(true);
    content::StageLayout shipped;
    std::string error;
    ASSERT_TRUE(content::StageLayout::Load("Stages/Stage1", shipped, error)) << error;
    content::StageLayout early = shipped;
    auto gen1 = std::find_if(early.Objects.begin(), early.Objects.end(),
                             [](const content::ObjectLayout& o) { return o.Name == "MeatGenerator1"; });
    ASSERT_NE(gen1, early.Objects.end());
    std::rotate(early.Objects.begin() + 2, gen1, gen1 + 1);

    for (const content::StageLayout* layout : {&shipped, &early}) {
        SCOPED_TRACE(layout == &shipped ? "shipped" : "early generator");
        TempDir dir;
        std::optional<std::vector<std::string>> live;
        size_t most = 0;
        for (int launch = 0; launch < 12; ++launch) {
            SessionOptions opt;
            opt.DataDir = dir.Path();
            opt.Layout = *layout;
            ShopOnlySession s(std::move(opt));
            ASSERT_TRUE(s.Start(error)) << error;
            if (live) {
                EXPECT_EQ(CarryTasks(), *live) << "launch " << launch;
            }
            const bool opened = OpenNext();
            s.Tick(1.0f / 60.0f);
            live = CarryTasks();
            most = std::max(most, live->size());
            s.Quit();
            if (!opened) break;
        }
        // Generator to both intakes, each converter to its stand, the second generator to both.
        EXPECT_EQ(most, 6u);
    }
    platform::Debug::SetCapture(false);
    platform::Debug::ClearCaptured();
}
