/*
 * Checks which resource paths are accepted and how a path without an extension is resolved to a
 * file, using a temporary directory as the assets root.
 */
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/TempDir.h"

TEST(ResourcesTest, ResourcePathsStayInsideTheAssetsRoot) {
    struct Case {
        const char* path;
        bool ok;
    } cases[] = {{"MasterData/data_name", true},
                 {"ParameterContainer", true},
                 {"", false},
                 {"/etc/passwd", false},
                 {"../secret", false},
                 {"MasterData/../../x", false},
                 {"MasterData//x", false},
                 {"a\\b", false},
                 {"./x", false}};
    // Empty path segments, backslashes and a leading ./ are refused too, not just absolute paths
    // and those with .. in them.
    for (const auto& c : cases) EXPECT_EQ(platform::Resources::IsValidResourcePath(c.path), c.ok) << c.path;
}

TEST(ResourcesTest, TextAssetsByPathUnderAnOverriddenRoot) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("MasterData"));
    std::ofstream(dir.File("MasterData/t.txt")) << "from txt";
    // The byte order mark is written separately so that the f of "from" is not read as another hex
    // digit of the escape. Loading drops the mark.
    std::ofstream(dir.File("MasterData/c.csv")) << "\xEF\xBB\xBF"
                                                << "from csv";
    std::ofstream(dir.File("MasterData/c.txt")) << "shadowed";
    std::ofstream(dir.File("cfg.json")) << "{}";
    platform::Resources::SetAssetsRoot(dir.Path());

    std::string text, file;
    ASSERT_TRUE(platform::Resources::TryLoadText("MasterData/c", text, &file));
    EXPECT_EQ(text, "from csv");
    EXPECT_EQ(file, dir.File("MasterData/c.csv"));
    ASSERT_TRUE(platform::Resources::TryLoadText("MasterData/t", text));
    EXPECT_EQ(text, "from txt");
    ASSERT_TRUE(platform::Resources::TryLoadJson("cfg", text));
    EXPECT_EQ(text, "{}");
    // On a miss the file argument is still filled in, with the .csv name.
    EXPECT_FALSE(platform::Resources::TryLoadText("MasterData/none", text, &file));
    EXPECT_EQ(file, dir.File("MasterData/none.csv"));

    // The root is static, so the override would otherwise carry over into later tests.
    platform::Resources::ClearAssetsRoot();
    EXPECT_EQ(platform::Resources::AssetsRoot(), QUORVALE_ASSETS_DIR);
}
