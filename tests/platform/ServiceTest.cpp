/*
 * Checks a per-interface slot holding a pointer to the current implementation. The slot is static
 * and does not own what it points to (the tests install stack objects), so each test must empty it
 * before its objects go out of scope.
 */
#include "platform/Service.h"

#include <gtest/gtest.h>

namespace {

class IGreeter {
  public:
    virtual ~IGreeter() = default;
    virtual int Greet() = 0;
};

struct Greeter final : IGreeter {
    explicit Greeter(int n) : n(n) {}
    int n;
    int Greet() override { return n; }
};

using Slot = platform::Service<IGreeter>;

TEST(ServiceTest, EmptyUntilInstalledAndTheLastInstallWins) {
    EXPECT_EQ(Slot::Get(), nullptr);
    Greeter one(1), two(2);
    Slot::Install(&one);
    EXPECT_EQ(Slot::Get()->Greet(), 1);
    Slot::Install(&two);
    EXPECT_EQ(Slot::Get()->Greet(), 2);
    Slot::Uninstall(&two);
    EXPECT_EQ(Slot::Get(), nullptr);
}

TEST(ServiceTest, UninstallingOneThatIsNotInstalledLeavesTheSlotAlone) {
    Greeter boot(1), fake(2);
    Slot::Install(&boot);
    Slot::Install(&fake);    // a test replaces the boot's
    // Uninstall compares pointers: `boot` is no longer the installed one, so this call must leave
    // `fake` in place.
    Slot::Uninstall(&boot);  // the boot's teardown
    EXPECT_EQ(Slot::Get(), &fake);
    Slot::Uninstall(&fake);
    EXPECT_EQ(Slot::Get(), nullptr);
}

}  // namespace
