/*
 * Exercises the file-backed analytics service directly, first with writes that fail on a full disk
 * and then with paths that are not regular files. Each case calls CheckDependencies before
 * anything else and reads the status right after, so it relies on the callback running before that
 * call returns.
 */
#include "telemetry/FileAnalyticsService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Log.h"
#include "platform/TempDir.h"
#include "support/MountSandbox.h"

namespace {

TEST(FileAnalyticsServiceTest, LinesThatCannotBeWrittenWaitAndGoOutInOrder) {
    // A file on a full disk accepts the open and fails every write.
    TempDir mountPoint;
    // 64 << 10 is 65536 bytes, room for at most 16 of the 4096-byte blocks below. Declared after
    // `mountPoint`, the mount is detached before its directory is removed.
    testing_support::TmpfsMount disk(mountPoint.Path(), 64 << 10);
    if (!disk.Ok()) GTEST_SKIP() << disk.Why();
    const std::string path = mountPoint.File("analytics.jsonl");
    {
        std::ofstream filler(mountPoint.File("filler"), std::ios::binary);
        const std::string block(4096, 'x');
        // Writes until the stream fails, which leaves no room for the events; the enclosing block
        // then closes the file.
        while (filler.write(block.data(), block.size())) {
        }
    }
    platform::Debug::SetCapture(true);
    platform::Debug::ClearCaptured();
    {
        // The service lives in a block of its own so that it is gone before the file is read back.
        FileAnalyticsService service(path);
        // Starts as the opposite of the expected result, so a callback that never runs fails the
        // test.
        DependencyStatus status = DependencyStatus::UnavailableOther;
        service.CheckDependencies([&](DependencyStatus s) { status = s; });
        ASSERT_EQ(status, DependencyStatus::Available);
        service.LogEvent("a", {});
        service.LogEvent("b", {});
        EXPECT_EQ(service.PendingLines(), 2u);
        int errors = 0;
        for (const auto& line : platform::Debug::Captured())
            errors += line.level == platform::LogLevel::Error;
        EXPECT_EQ(errors, 1);

        std::filesystem::remove(mountPoint.File("filler"));
        // With space free again, this one call has to write the waiting "a" and "b" before its own
        // "c".
        service.LogEvent("c", {});
        EXPECT_EQ(service.PendingLines(), 0u);
    }
    platform::Debug::SetCapture(false);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"a\""), std::string::npos);
    // The quotes belong to the search, so the letter inside a word such as "name" does not match.
    EXPECT_LT(text.find("\"a\""), text.find("\"b\""));
    EXPECT_LT(text.find("\"b\""), text.find("\"c\""));
}

// A FIFO would hold the start-up until something read it; a device is not a log.
TEST(FileAnalyticsServiceTest, APathThatIsNotARegularFileIsRefused) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.File("dir"));
    for (const std::string& path : {dir.File("fifo"), std::string("/dev/full"), dir.File("dir")}) {
        SCOPED_TRACE(path);
        // A path the machine lacks is passed over, since its absence would test something else.
        if (!std::filesystem::exists(path)) continue;
        FileAnalyticsService service(path);
        DependencyStatus status = DependencyStatus::Available;
        service.CheckDependencies([&](DependencyStatus s) { status = s; });
        EXPECT_NE(status, DependencyStatus::Available);
        EXPECT_FALSE(service.LastProblem().empty());
    }
}

}  // namespace
