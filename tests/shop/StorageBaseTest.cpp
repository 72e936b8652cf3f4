/*
 * Checks the basic item stack: arrivals are accepted up to a limit, and the last one in is the
 * first one out. Subscribers hear of each accepted arrival and each departure, while peeking
 * leaves the count alone. The stack borrows its items, so each test owns them separately.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakeItem.h"
#include "shop/StorageBase.h"

namespace {

// The cast is unchecked: the handle must be non-null and hold a FakeItem.
int IdOf(const CarriedPtr& p) { return static_cast<FakeItem*>(p.get())->id; }

std::vector<std::unique_ptr<FakeItem>> MakeItems(int n) {
    std::vector<std::unique_ptr<FakeItem>> items;
    for (int i = 0; i < n; ++i) items.push_back(std::make_unique<FakeItem>(i));
    return items;
}

}  // namespace

TEST(StorageBaseTest, TakesUpToMaxCountAndSuppliesOneTopItemPerCall) {
    StorageBase s;
    auto items = MakeItems(13);
    std::vector<int> arrivals;
    std::vector<int> departures;
    s.AddEvent([&](ICarried* c) { arrivals.push_back(static_cast<FakeItem*>(c)->id); },
               [&](ICarried* c) { departures.push_back(static_cast<FakeItem*>(c)->id); });
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(s.TryReceiveRequest(items[i].get())) << i;
    EXPECT_TRUE(s.IsFull());
    EXPECT_FALSE(s.CanReceive(ColliderID::Player));
    // The thirteenth item exceeds the default limit of 12, and its refusal must not reach the
    // arrival subscriber.
    EXPECT_FALSE(s.TryReceiveRequest(items[12].get()));
    EXPECT_EQ(s.Count(), 12);
    EXPECT_EQ(arrivals.size(), 12u);

    CarriedPtr out;
    ASSERT_TRUE(s.TryPeek(out));
    EXPECT_EQ(IdOf(out), 11);
    EXPECT_EQ(s.Count(), 12);

    // Asking for five still moves a single item, so the count goes from 12 to 11.
    ASSERT_TRUE(s.TrySupplyRequest(out, 5));
    EXPECT_EQ(IdOf(out), 11);  // the most recent arrival
    EXPECT_EQ(s.Count(), 11);
    EXPECT_EQ(s.Capacity(), 1);
    EXPECT_EQ(departures, std::vector<int>{11});

    // A borrowed handle does not own the scene item.
    EXPECT_EQ(out.use_count(), 0);
}

TEST(StorageBaseTest, EmptyStackRefusesAndNullItemIsRefused) {
    StorageBase s;
    CarriedPtr out = Borrow(nullptr);
    EXPECT_FALSE(s.CanSupply(ColliderID::Customer));
    EXPECT_FALSE(s.TrySupplyRequest(out, 1));
    EXPECT_FALSE(out);
    EXPECT_FALSE(s.TryPeek(out));
    EXPECT_FALSE(s.TryReceiveRequest(nullptr));
    EXPECT_EQ(s.Count(), 0);
}

TEST(StorageBaseTest, SubscribersAccumulateAndEmptyCallbacksAreSkipped) {
    StorageBase s(3);
    int a = 0, b = 0;
    s.AddEvent([&](ICarried*) { ++a; }, nullptr);
    s.AddEvent([&](ICarried*) { ++b; }, nullptr);
    FakeItem item(1);
    s.TryReceiveRequest(&item);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(s.OnSupply().Empty());
    // One item is held in a stack made for three; lowering the limit to 1 makes it full without
    // another arrival.
    s.UpdateAmount(1);
    EXPECT_TRUE(s.IsFull());
}
