#pragma once
// Designer data by resource path: "MasterData/data_name" is the text asset
// <assets>/MasterData/data_name.csv (or .txt), and a JSON asset is the path plus ".json".
//
// The assets root is found from where the running program lies, so an installed copy and a build
// tree both work wherever they are: <bindir>/../share/quorvale/assets (an install prefix), else
// the assets folder the build tree keeps beside its programs. The environment variable
// QUORVALE_ASSETS (a designer's working copy) comes before both, and SetAssetsRoot (tests, tools)
// before everything.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Resources {
  public:
    static constexpr const char* EnvironmentVariable = "QUORVALE_ASSETS";

    // The root in use. When none was found it is the first place looked, so a loader's message
    // still names a path; Locate says what is wrong.
    static std::string AssetsRoot();
    // True when the root in use is a directory; otherwise error says where the program looked.
    // Start-up calls this before anything reads designer data.
    static bool Locate(std::string& error);
    // The lookup itself, for a program in `exeDir` (empty: unknown) with QUORVALE_ASSETS set to
    // `fromEnvironment` (empty: unset): the first of `looked` that is a directory, else "".
    static std::string FindAssetsRoot(const std::string& exeDir, const std::string& fromEnvironment,
                                      std::vector<std::string>& looked);
    static void SetAssetsRoot(std::string root);
    static void ClearAssetsRoot();

    // A resource path is relative and stays inside the assets root: no empty or ".." parts, no
    // leading "/" and no backslashes. Other paths are refused by every loader below.
    static bool IsValidResourcePath(std::string_view resourcePath);

    // The file a resource path names with the given extension (".csv", ".json").
    static std::string FilePath(std::string_view resourcePath, std::string_view extension);

    // A text asset: the first of ".csv", ".txt" that exists, without a leading UTF-8 byte-order mark. False
    // when there is none or the path is refused; filePath (when given) names the file that was read or the
    // first one tried.
    static bool TryLoadText(std::string_view resourcePath, std::string& text,
                            std::string* filePath = nullptr);

    // The JSON asset "<resourcePath>.json", as text.
    static bool TryLoadJson(std::string_view resourcePath, std::string& text,
                            std::string* filePath = nullptr);

    // Reads a whole file; false when it cannot be opened or read.
    static bool ReadFile(const std::string& path, std::string& text);
};

}  // namespace platform
