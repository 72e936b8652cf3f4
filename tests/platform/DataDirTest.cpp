/*
 * Pins how the data directory is chosen and created, using real environment variables and a
 * temporary directory. The fixture saves XDG_DATA_HOME and HOME before each test and puts them
 * back afterwards, because they belong to the whole process and would leak into later tests. An
 * override wins over both variables and is process-wide too, so teardown clears it.
 */
#include "platform/DataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/TempDir.h"

using platform::DataDir;

namespace {

class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Save("XDG_DATA_HOME", _xdg);
        Save("HOME", _home);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", _xdg);
        Restore("HOME", _home);
        DataDir::ClearOverride();
    }

  private:
    static void Save(const char* name, std::optional<std::string>& slot) {
        // A variable that is not set leaves the slot empty, which tells Restore to unset it again
        // instead of giving it an empty value.
        if (const char* v = getenv(name)) slot = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> _xdg, _home;
};

TEST_F(DataDirTest, FollowsXdgThenHomeThenTheOverride) {
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(DataDir::Path(), "/xdg/quorvale");
    setenv("XDG_DATA_HOME", "relative/dir", 1);  // not valid for XDG
    EXPECT_EQ(DataDir::Path(), "/home/player/.local/share/quorvale");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataDir::Path(), "/home/player/.local/share/quorvale");
    // The trailing slash is dropped, so that File joins a name with exactly one slash.
    DataDir::SetOverride("/custom/place/");
    EXPECT_EQ(DataDir::Path(), "/custom/place");
    EXPECT_EQ(DataDir::File("prefs.sqlite3"), "/custom/place/prefs.sqlite3");
}

TEST_F(DataDirTest, EnsureCreatesMissingParents) {
    TempDir tmp;
    DataDir::SetOverride(tmp.File("a/b/c"));
    std::string error;
    ASSERT_TRUE(DataDir::Ensure(&error)) << error;
    struct stat st {};
    ASSERT_EQ(stat(tmp.File("a/b/c").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(DataDir::Ensure());  // already there

    // A file where a directory should be is refused with a reason.
    FILE* f = fopen(tmp.File("file").c_str(), "w");
    fclose(f);
    DataDir::SetOverride(tmp.File("file/sub"));
    // The parent of the wanted directory is a regular file, so no directory can be made below it.
    EXPECT_FALSE(DataDir::Ensure(&error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
