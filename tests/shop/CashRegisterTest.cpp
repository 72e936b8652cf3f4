/*
 * Runs a cash register on simulated time and checks whom it serves, what it earns, how its
 * banknotes are laid out and what is saved. A test builds a register, queues waiting customers,
 * switches the operator on and off with Activate and Inactivate, steps the clock, then reads the
 * storage, the customers' end tokens and CashList. The fixture also records two game events,
 * hooked in SetUp to the current Game instance; the tests that call Game::Reset do not read those
 * records. Step lengths are chosen against the sale time: 0.5 s an item, then 1.5 s to close and
 * hand over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shop/ShopPeopleWorld.h"

namespace {

using namespace shop_people;
using platform::Vector3;

class CashRegisterTest : public ShopPeopleWorld {
  protected:
    void SetUp() override {
        Game::Inst()->OnRegisterActive.Add([this](bool on) { activeReports.push_back(on); });
        Game::Inst()->OnAccountEnd.Add([this] { ++accountEnds; });
    }

    // Takes money off the stack the way the avatar's collection does, one chunk per call.
    static void TakeChunk(CashRegister* reg, int amount) {
        // A failed ASSERT returns from this helper only: the test is marked failed but carries on
        // with its next line.
        CarriedPtr cash;
        ASSERT_TRUE(reg->Storage().TrySupplyRequest(cash, amount));
    }

    static std::vector<bool> Shown(CashRegister* reg) {
        std::vector<bool> shown;
        // A reference whose note is gone tests false, so it counts as not shown instead of being
        // dereferenced.
        for (const auto& cash : reg->CashList) shown.push_back(cash && cash->activeSelf());
        return shown;
    }

    static int SavedCash() {
        const ReleaseSaveData* rec = Const::GetReleaseData(FacilityID::CashRegister, 0);
        // -1 means there is no record at all, which keeps it apart from a record that holds 0.
        return rec ? rec->ItemCount : -1;
    }

    // One entry for each change of state, not for each Activate or Inactivate call.
    std::vector<bool> activeReports;
    int accountEnds = 0;
};

TEST_F(CashRegisterTest, OperatorsCountAndTheLastToLeaveEndsServingAfterTheSale) {
    CashRegister* reg = MakeRegister();
    Customer* first = MakeWaitingCustomer(ItemID::EggGrean, 2);
    Customer* second = MakeWaitingCustomer(ItemID::EggGrean, 1, {0, 0, 6});
    reg->AddLine(first);
    reg->AddLine(second);

    reg->Activate();
    // The second call stands for a second operator. The register is already on, so no second
    // report is expected.
    reg->Activate();
    EXPECT_EQ(activeReports, std::vector<bool>{true});
    // 0.3 s falls inside the packing of the first egg, so the operators leave while the sale is
    // under way.
    StepSeconds(0.3f);
    reg->Inactivate();  // one of two leaves: nothing changes
    EXPECT_TRUE(reg->IsActivating());
    EXPECT_EQ(activeReports, std::vector<bool>{true});

    reg->Inactivate();  // the last one leaves in the middle of the first sale
    EXPECT_FALSE(reg->IsActivating());
    EXPECT_EQ(activeReports, (std::vector<bool>{true, false}));
    StepSeconds(8);

    EXPECT_TRUE(first->AccountEndToken.IsEnd);
    EXPECT_EQ(reg->Storage().Value, 2 * 5);
    // The 8 s would have covered both sales (2.5 s and 2 s), so the second customer is unserved
    // because serving stopped, not for lack of time.
    EXPECT_FALSE(second->AccountEndToken.IsEnd);
    EXPECT_EQ(reg->LineUpCount(), 1);
    EXPECT_FALSE(reg->CorMgr()->IsProcessing());
    EXPECT_EQ(accountEnds, 1);
}

TEST_F(CashRegisterTest, ServesTheQueueInOrderAndMovesTheRestUp) {
    CashRegister* reg = MakeRegister();
    // The vector is one whole step between queue places, 1.5 long, not a unit direction.
    EXPECT_EQ(reg->Dir(), (Vector3{0, 0, 1.5f}));
    std::vector<Customer*> line;
    for (int i = 0; i < 3; ++i) {
        line.push_back(MakeWaitingCustomer(ItemID::EggRed, 1, reg->GetLineUpPos(i)));
        reg->AddLine(line.back());
        // After each AddLine this is the place of the customer just added: z is 2, then 3.5, then
        // 5.
        EXPECT_EQ(reg->LineUpPos(), (Vector3{0, 0, 2 + 1.5f * i}));
    }

    reg->Activate();
    // One egg: 0.5 s packing, 1 s closing, 0.5 s handing over.
    StepSeconds(2.2f);
    // 2.2 s is just past the first sale's 2 s and far short of the end of the second.
    EXPECT_TRUE(line[0]->AccountEndToken.IsEnd);
    EXPECT_FALSE(line[1]->AccountEndToken.IsEnd);
    // Moved up: the next one to the head of the queue, the last one behind it.
    EXPECT_EQ(line[1]->rf.Human->Agent->destination(), reg->GetLineUpPos(0));
    EXPECT_EQ(line[2]->rf.Human->Agent->destination(), reg->GetLineUpPos(1));

    StepSeconds(6);
    EXPECT_TRUE(line[1]->AccountEndToken.IsEnd);
    EXPECT_TRUE(line[2]->AccountEndToken.IsEnd);
    EXPECT_EQ(reg->Storage().Value, 3 * 8);
    EXPECT_TRUE(reg->CorMgr()->IsProcessing());  // still open for the next customer
}

TEST_F(CashRegisterTest, QueueDirectionIsZeroWhenTheApproachPointIsTheHead) {
    CashRegister* reg = MakeRegister(0, false);
    // Moved before Init, so that the queue direction is worked out from two equal points. With a
    // zero step each place, even number 4, falls on the head of the queue.
    reg->_rf.DirTr->SetPosition(reg->_rf.AccountingPoint->position());
    reg->Init();
    EXPECT_EQ(reg->Dir(), Vector3::zero());
    EXPECT_EQ(reg->GetLineUpPos(4), reg->_rf.AccountingPoint->position());
}

// The money column is the expected total: 3 * 5, 2 * 8 and 3 * 1.
struct SaleCase {
    ItemID item;
    int count;
    int money;
};

TEST_F(CashRegisterTest, ASalePacksTheEggsAndAddsPriceTimesCount) {
    // A kind without a price still pays 1 an item.
    for (SaleCase c :
         {SaleCase{ItemID::EggGrean, 3, 15}, SaleCase{ItemID::EggRed, 2, 16}, SaleCase{ItemID::Meat, 3, 3}}) {
        SCOPED_TRACE(ToString(c.item));
        // Each round starts from an empty game and empty records, so the saved amount checked
        // below can only come from this round's sale.
        Game::Reset();
        Const::ResetReleaseData();
        CashRegister* reg = MakeRegister();
        Customer* cus = MakeWaitingCustomer(c.item, c.count);
        // Collected before the sale, because afterwards the customer's storage holds the box and
        // no longer lists the eggs.
        std::vector<CarryItem*> eggs;
        for (ICarried* egg : cus->rf.Human->Storage->Items()) eggs.push_back(dynamic_cast<CarryItem*>(egg));
        reg->AddLine(cus);
        reg->Activate();
        // The sale takes 0.5 s an item plus 1.5 s, and 0.7 s is slack: three items need 3 s and
        // get 3.7 s.
        StepSeconds(0.5f * c.count + 2.2f);

        ASSERT_TRUE(cus->AccountEndToken.IsEnd);
        EXPECT_EQ(reg->Storage().Value, c.money);
        EXPECT_EQ(reg->Storage().MaxCount(), c.money);
        // Notes follow the number of items, not the money: three green eggs leave three notes
        // worth 15.
        EXPECT_EQ(reg->CashList.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(SavedCash(), c.money);

        // The customer leaves with one sealed box holding the eggs.
        const auto& basket = cus->rf.Human->Storage->Items();
        ASSERT_EQ(basket.size(), 1u);
        auto* box = dynamic_cast<CarryItem*>(basket[0]);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->ItemID, ItemID::SealedBox);
        EXPECT_EQ(box->rf.Anim->currentState(), "present_close");
        EXPECT_EQ(box->transform()->parent(), cus->rf.Human->_stackPosTr.get());
        for (CarryItem* egg : eggs) EXPECT_EQ(egg->transform()->parent(), box->transform());
        engine.DestroyAll();
    }
}

TEST_F(CashRegisterTest, TheCustomerInServiceIsTurnedToTheCounter) {
    CashRegister* reg = MakeRegister();
    Customer* cus = MakeWaitingCustomer(ItemID::EggGrean, 1);
    reg->AddLine(cus);
    reg->Activate();
    // No time is stepped after Activate, so the turn has to happen within that call.
    Vector3 forward = cus->transform()->forward();
    EXPECT_NEAR(forward.x, -1, 1e-5f);
    EXPECT_NEAR(forward.z, 0, 1e-5f);
}

TEST_F(CashRegisterTest, RoutineQueuedBehindAFinishingSaleServesOnlyWhileSomeoneIsThere) {
    // The operator steps off, on and off again while a sale is finishing: the routine queued
    // behind it must not go on serving with nobody at the register.
    CashRegister* reg = MakeRegister();
    Customer* first = MakeWaitingCustomer(ItemID::EggGrean, 2);
    Customer* second = MakeWaitingCustomer(ItemID::EggGrean, 1, {0, 0, 6});
    reg->AddLine(first);
    reg->AddLine(second);
    reg->Activate();
    StepSeconds(0.3f);
    // At 0.3 s the first sale is still packing, so these three calls leave a second routine
    // waiting behind it with the register off.
    reg->Inactivate();
    reg->Activate();
    reg->Inactivate();
    StepSeconds(8);
    EXPECT_TRUE(first->AccountEndToken.IsEnd);
    EXPECT_FALSE(second->AccountEndToken.IsEnd);
    EXPECT_FALSE(reg->CorMgr()->IsProcessing());

    // Stepping back on for good serves the rest.
    reg->Activate();
    // One egg takes 2 s, so 3 s is enough for the customer left over.
    StepSeconds(3);
    EXPECT_TRUE(second->AccountEndToken.IsEnd);
}

TEST_F(CashRegisterTest, RoutineQueuedWhileASaleFinishesRunsAfterIt) {
    CashRegister* reg = MakeRegister();
    Customer* first = MakeWaitingCustomer(ItemID::EggGrean, 2);
    Customer* second = MakeWaitingCustomer(ItemID::EggGrean, 1, {0, 0, 6});
    reg->AddLine(first);
    reg->AddLine(second);
    reg->Activate();
    StepSeconds(0.3f);
    reg->Inactivate();
    reg->Activate();
    // Here the operator stays, and 6 s covers both sales, 4.5 s in all.
    StepSeconds(6);
    EXPECT_TRUE(first->AccountEndToken.IsEnd);
    EXPECT_TRUE(second->AccountEndToken.IsEnd);
    // Two eggs and one egg at 5 each. The exact total also shows that the first sale was not paid
    // twice.
    EXPECT_EQ(reg->Storage().Value, 3 * 5);
}

TEST_F(CashRegisterTest, BanknotesStackThreeSideBySideThenANewLayer) {
    CashRegister* reg = MakeRegister();
    // The first argument is the worth of a note and the second the number of notes.
    reg->AddCash(1, 7);
    ASSERT_EQ(reg->CashList.size(), 7u);
    // Note k lies in layer k / 3, 0.2 high each, at place k % 3, 0.3 apart along z. Note 4 is in
    // layer 1 at place 1, which gives (0, 0.2, 0.3).
    auto local = [&](int k) { return reg->CashList[k]->transform()->localPosition(); };
    EXPECT_EQ(local(0), (Vector3{0, 0, 0}));
    EXPECT_EQ(local(2), (Vector3{0, 0, 0.6f}));
    EXPECT_EQ(local(3), (Vector3{0, 0.2f, 0}));
    EXPECT_EQ(local(4), (Vector3{0, 0.2f, 0.3f}));
    EXPECT_EQ(local(6), (Vector3{0, 0.4f, 0}));
    EXPECT_EQ(reg->CashList[6]->transform()->parent(), reg->_rf.CashPointTr.get());
    EXPECT_EQ(reg->Storage().Value, 7);
    EXPECT_EQ(reg->CashValueWhenLastAdd(), 7);
}

TEST_F(CashRegisterTest, CollectingShrinksTheStackFromTheTopAndEmptyingClearsIt) {
    CashRegister* reg = MakeRegister();
    reg->AddCash(10, 10);
    // Five chunks of 10 leave 50 of 100, so half of the ten notes stay visible. The others are
    // hidden but keep their entries in CashList.
    for (int i = 0; i < 5; ++i) TakeChunk(reg, 10);
    EXPECT_EQ(Shown(reg),
              (std::vector<bool>{true, true, true, true, true, false, false, false, false, false}));

    // Fresh takings show the whole stack again.
    reg->AddCash(10, 1);
    // The stack now holds 60 on eleven notes and shows them all: what is visible is measured from
    // the amount at the last add, not from 10 a note.
    EXPECT_EQ(Shown(reg), std::vector<bool>(11, true));

    // A copy of the references, since emptying the stack clears CashList and the notes could not
    // be checked afterwards.
    std::vector<platform::Ref<GameObject>> notes = reg->CashList;
    for (int i = 0; i < 6; ++i) TakeChunk(reg, 10);
    EXPECT_EQ(reg->Storage().Value, 0);
    EXPECT_TRUE(reg->CashList.empty());
    for (const auto& note : notes) EXPECT_FALSE(note);
    // Emptying leaves this at 1, not 0, although the stack holds no money.
    EXPECT_EQ(reg->CashValueWhenLastAdd(), 1);
    EXPECT_EQ(SavedCash(), 0);
}

TEST_F(CashRegisterTest, ASavedStackReloadsAsExactlyTheSavedMoney) {
    struct Case {
        int saved;
        size_t notes;
    };
    // One banknote per 100, at most ten; the notes only show the money.
    for (Case c : {Case{250, 2}, Case{0, 0}, Case{99, 0}, Case{5000, 10}}) {
        SCOPED_TRACE(c.saved);
        CashRegister* reg = MakeRegister(c.saved);
        // The amount does not depend on the notes: 99 shows none and 5000 shows ten, yet both
        // reload in full.
        EXPECT_EQ(reg->Storage().Value, c.saved);
        EXPECT_EQ(reg->Storage().MaxCount(), c.saved);
        EXPECT_EQ(reg->CashList.size(), c.notes);
        engine.DestroyAll();
        Game::Reset();
    }
}

TEST_F(CashRegisterTest, AHalfCollectedStackRestoresItsRemainderAtTheNextLaunch) {
    CashRegister* reg = MakeRegister(250);
    for (int i = 0; i < 4; ++i) TakeChunk(reg, 25);  // the player steps off after four chunks
    // 250 less four chunks of 25. Each take has to reach the record, because nothing here waits
    // for the stack to be emptied.
    EXPECT_EQ(SavedCash(), 150);
    EXPECT_TRUE(Const::_isSave);

    // Next launch: the document as written, a fresh store and a fresh stage.
    const std::string text = JsonSaveData::Data.ToText();
    // The text is taken before this teardown. With the stores emptied, the 150 below can come only
    // from parsing it.
    engine.DestroyAll();
    Game::Reset();
    Const::ResetReleaseData();
    JsonSaveData::Data = JsonSaveData{};
    ASSERT_TRUE(JsonSaveData::TryParse(text, JsonSaveData::Data));
    Const::LoadReleaseData();

    CashRegister* again = MakeRegister(0, false);
    // The record is read before Init, and the single note expected below is 150 / 100 rounded
    // down.
    again->LoadReleaseData();
    again->Init();
    EXPECT_EQ(again->Storage().Value, 150);
    EXPECT_EQ(again->CashList.size(), 1u);
}

TEST_F(CashRegisterTest, CashFloorOffersTheStackToTheAvatarOnly) {
    CashRegister* reg = MakeRegister();
    reg->AddCash(5, 2);
    const auto& dtl = reg->_rf._cashActivationFloor->colliderInfo->Detail;
    ASSERT_TRUE(dtl);
    EXPECT_EQ(dtl->ID, ColliderID::CashRegister);
    EXPECT_EQ(dtl->TreatedItemID, ItemID::Money);
    EXPECT_EQ(dtl->TriggerType, TriggerType::undefined);
    // Compares addresses: the floor hands out the register's own storage, so a take there lowers
    // the same amount the sales raise.
    ASSERT_EQ(dtl->Supplier, &reg->Storage());
    EXPECT_TRUE(dtl->Supplier->CanSupply(ColliderID::Player));
    EXPECT_FALSE(dtl->Supplier->CanSupply(ColliderID::Clerk));

    const auto& spot = reg->_rf._activationFloor->colliderInfo->Detail;
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->TriggerType, TriggerType::Immidiate);
    // The operator spot switches the register through this list, whereas the cash floor above only
    // offers money.
    EXPECT_EQ(reg->_rf._activationFloor->Activators(), std::vector<IActivate*>{reg});
    EXPECT_EQ(Game::Inst()->CashRegister.get(), reg);
}

}  // namespace
