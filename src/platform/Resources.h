#pragma once
// Designer data by resource path: "MasterData/data_name" is the text asset
// <assets>/MasterData/data_name.csv (or .txt), and a JSON asset is the path plus ".json". The
// assets root is the build's assets folder unless overridden (tests, an installed copy).
#include <string>
#include <string_view>

namespace platform {

class Resources {
  public:
    static std::string AssetsRoot();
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
