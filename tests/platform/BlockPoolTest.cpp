#include "platform/BlockPool.h"

#include <gtest/gtest.h>

#include "platform/Ref.h"
#include "support/HeadlessWorld.h"

using namespace platform;

namespace {

struct Tally : Component {
    int updates = 0;
    int hits = 0;
    void Update() override { ++updates; }
};

class BlockPoolTest : public testing_support::HeadlessWorld {};

// An item destroyed and made again under the same holder, as the shop does all through play: the
// second one takes only memory given back by the first, and is a new object all the same.
TEST_F(BlockPoolTest, AnObjectMadeAgainReusesTheMemoryAndStartsFresh) {
    GameObject* holder = Make("holder");
    auto makeItem = [&] {
        GameObject* o = GameObject::Create("item", holder->transform());
        Tally* t = o->AddComponent<Tally>();
        EXPECT_EQ(o->GetComponent<Tally>(), t);
        return o;
    };
    GameObject* first = makeItem();
    Tally* firstTally = first->GetComponent<Tally>();
    firstTally->hits = 5;
    StepFrames(2);
    ASSERT_EQ(firstTally->updates, 2);
    const Ref<GameObject> oldObject(first);
    const Ref<Tally> oldTally(firstTally);
    Destroy(first);
    StepFrames(1);

    const BlockPool::Counts before = BlockPool::Taken();
    GameObject* again = makeItem();
    const BlockPool::Counts after = BlockPool::Taken();
    EXPECT_EQ(after.fresh, before.fresh);
    EXPECT_GE(after.reused - before.reused, 3u);  // object, component, component list

    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldTally);
    const Ref<GameObject> newObject(again);
    EXPECT_EQ(newObject.get(), again);
    Tally* t = again->GetComponent<Tally>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->hits, 0);
    EXPECT_EQ(t->updates, 0);
    EXPECT_EQ(again->transform()->parent(), holder->transform());
    EXPECT_EQ(holder->transform()->childCount(), 1u);
    StepFrames(1);
    EXPECT_EQ(t->updates, 1);
}

}  // namespace
