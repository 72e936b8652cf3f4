/*
 * Checks the save queue: records put themselves in with Enqueue, and AfterUpdates stages the
 * queued ones in order, once the manager is marked as initialized. Staged values reach the store
 * only by a separate save.
 */
#include "framework/SaveLoadManager.h"

#include <gtest/gtest.h>

#include "framework/KestoUL/Utils/GameData.h"
#include "persistence/SaveFixture.h"

namespace {

struct Counter : KestoUL::Utils::GameData {
    explicit Counter(std::string key, std::vector<std::string>* order = nullptr)
        : Key(std::move(key)), Order(order) {}
    // Logs its key after staging, so Order shows the sequence of saves. Chain is queued from
    // inside the running batch.
    void SetData() override {
        SetPrefs(Key, Value);
        if (Order) Order->push_back(Key);
        if (Chain) Chain->Enqueue();
    }
    // A key that was never stored gives no value and reads as 0.
    void LoadData() override { Value = LoadPrefs<int32_t>(Key).value_or(0); }
    std::string Key;
    std::vector<std::string>* Order;
    int32_t Value = 0;
    Counter* Chain = nullptr;  // queued by this record's save
};

using SaveLoadManagerTest = SaveFixture;

TEST_F(SaveLoadManagerTest, QueuedRecordsAreWrittenOnceInOrderAfterTheFrame) {
    SaveLoadManager manager;
    std::vector<std::string> order;
    Counter a("a", &order), b("b", &order);
    a.Value = 1;
    a.Enqueue();
    b.Enqueue();
    a.Enqueue();  // already queued
    EXPECT_EQ(SaveLoadManager::QueuedCount(), 2u);

    // The queue is kept, not dropped, so the same two records are written after MarkInitialized.
    manager.AfterUpdates();  // not initialised yet: nothing
    EXPECT_TRUE(order.empty());
    manager.MarkInitialized();
    manager.AfterUpdates();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(a.IsInput());
    EXPECT_EQ(SaveLoadManager::QueuedCount(), 0u);
    EXPECT_TRUE(Stored().empty());  // the queue stages values; flushing is the records' own business

    Counter c("c");
    c.LoadData();
    EXPECT_EQ(c.Value, 0);
    a.LoadData();
    EXPECT_EQ(a.Value, 1);
}

TEST_F(SaveLoadManagerTest, RecordsThatRequeueOrGoAwayAreHandled) {
    SaveLoadManager manager;
    manager.MarkInitialized();
    Counter first("first"), later("later");
    first.Chain = &later;
    first.Enqueue();
    {
        Counter gone("gone");
        gone.Enqueue();
    }  // destroyed while queued
    // Writes first, which queues later, and skips the destroyed record.
    manager.AfterUpdates();
    EXPECT_EQ(SaveLoadManager::QueuedCount(), 1u);  // queued during the batch: waits for the next frame
    EXPECT_TRUE(later.IsInput());
    EXPECT_FALSE(platform::Prefs::HasKey("gone"));

    Counter flushed("flushed");
    flushed.Enqueue();
    // Saving directly writes through to the store and takes the record out of the queue.
    flushed.SavePrefs();
    EXPECT_TRUE(Stored().count("flushed"));
    EXPECT_FALSE(flushed.IsInput());
    manager.AfterUpdates();
    EXPECT_EQ(SaveLoadManager::QueuedCount(), 0u);
    EXPECT_TRUE(platform::Prefs::HasKey("later"));
}

}  // namespace
