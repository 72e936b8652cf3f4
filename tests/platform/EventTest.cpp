/*
 * Checks that changing an event's listener list from inside a running callback disturbs neither
 * that round nor the next.
 */
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

TEST(EventTest, ListenersMayRemoveThemselvesAndAddOthersWhileInvoked) {
    Event<int> ev;
    std::vector<std::string> calls;
    // Declared ahead of the listener, which captures it by reference and reads the token only once
    // Add has returned it.
    EventToken self = 0;
    self = ev.Add([&](int v) {
        calls.push_back("self" + std::to_string(v));
        ev.Remove(self);
        ev.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    ev.Add([&](int v) { calls.push_back("other" + std::to_string(v)); });
    ev.Invoke(1);
    ev.Invoke(2);
    // No "late1": a listener added during a round first runs in the next, after those added
    // earlier.
    EXPECT_EQ(calls, (std::vector<std::string>{"self1", "other1", "other2", "late2"}));
    ev.Clear();
    EXPECT_TRUE(ev.Empty());
}

}  // namespace
