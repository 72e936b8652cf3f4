/*
 * Checks how asset paths are validated, how text and JSON assets are found from a path without an
 * extension, and how the assets root is chosen. An override set with SetAssetsRoot lasts for the
 * whole process, so tests that set one finish with ClearAssetsRoot, and the default-root test
 * clears it before looking. FindAssetsRoot takes its folders as arguments, which lets the search
 * order be tried on a temporary tree without touching that shared setting.
 */
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    for (const auto& c : cases) EXPECT_EQ(platform::Resources::IsValidResourcePath(c.path), c.ok) << c.path;
}

TEST(ResourcesTest, TextAssetsByPathUnderAnOverriddenRoot) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("MasterData"));
    std::ofstream(dir.File("MasterData/t.txt")) << "from txt";
    // The three leading bytes are the UTF-8 byte order mark, which must be gone from the loaded
    // text. The literal is split because the "f" of "from" is a hex digit and would otherwise be
    // read as part of the last escape.
    std::ofstream(dir.File("MasterData/c.csv")) << "\xEF\xBB\xBF"
                                                << "from csv";
    // The same asset name with two extensions: the csv has to win, so this text must not come
    // back.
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
    EXPECT_FALSE(platform::Resources::TryLoadText("MasterData/none", text, &file));
    // A failed lookup still fills in the file name, with the first candidate tried, so a caller
    // can say what was missing.
    EXPECT_EQ(file, dir.File("MasterData/none.csv"));

    platform::Resources::ClearAssetsRoot();
}

// Without an override the program's own folder decides: here the test program's, in the build
// tree, whose assets folder is the repository's.
TEST(ResourcesTest, TheDefaultRootIsTheBuildTreesAssetsBesideTheProgram) {
    platform::Resources::ClearAssetsRoot();
    const std::filesystem::path exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(platform::Resources::AssetsRoot(), (exeDir / "assets").string());
    // The comparison is by file identity and not by spelling, so it also holds when the folder
    // beside the program is a link to the source tree's.
    EXPECT_TRUE(std::filesystem::equivalent(platform::Resources::AssetsRoot(),
                                            std::filesystem::path(QUORVALE_SOURCE_DIR) / "assets"));
    std::string error;
    EXPECT_TRUE(platform::Resources::Locate(error)) << error;
}

TEST(ResourcesTest, TheRootIsFoundFromTheProgramsFolder) {
    TempDir dir;
    const std::string prefix = dir.Path();
    const std::string bin = prefix + "/bin", installed = prefix + "/share/quorvale/assets";
    std::filesystem::create_directories(bin);
    std::vector<std::string> looked;

    // Nothing there: both places are named, the installed one first.
    EXPECT_EQ(platform::Resources::FindAssetsRoot(bin, "", looked), "");
    EXPECT_EQ(looked, (std::vector<std::string>{installed, bin + "/assets"}));

    // A build tree: the folder beside the program.
    std::filesystem::create_directories(bin + "/assets");
    EXPECT_EQ(platform::Resources::FindAssetsRoot(bin, "", looked), bin + "/assets");

    // An install prefix wins over a folder beside the program.
    std::filesystem::create_directories(installed);
    EXPECT_EQ(platform::Resources::FindAssetsRoot(bin, "", looked), installed);

    // The environment's folder is the only one looked at, even when it is missing.
    EXPECT_EQ(platform::Resources::FindAssetsRoot(bin, prefix + "/mine", looked), "");
    // Just one entry is left although earlier calls filled the vector, so a search starts its list
    // afresh. The installed and the build folder both exist by now, and neither is used as a
    // fallback.
    EXPECT_EQ(looked, std::vector<std::string>{prefix + "/mine"});
    // An existing folder is accepted as it is; nothing is appended to the environment's path.
    EXPECT_EQ(platform::Resources::FindAssetsRoot(bin, prefix + "/bin", looked), prefix + "/bin");
}

TEST(ResourcesTest, LocateNamesAMissingOverride) {
    platform::Resources::SetAssetsRoot("/nonexistent/quorvale-assets");
    std::string error;
    EXPECT_FALSE(platform::Resources::Locate(error));
    EXPECT_NE(error.find("/nonexistent/quorvale-assets"), std::string::npos) << error;
    platform::Resources::ClearAssetsRoot();
}
