#pragma once
// The build configuration: service addresses, keys and modes, one JSON file per section under
// assets/Config ("Network" is assets/Config/Network.json). Each file is read once and cached.
//
// A key may reach into nested objects with dots ("Ads.Interstitial.FillRate"). A missing file or
// key quietly gives the default; a value of the wrong kind, or a file that is not a JSON object,
// writes one error naming the file and the key and gives the default too, so a bad setting
// never stops play.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class BuildConfig {
  public:
    static std::string GetString(std::string_view name, std::string_view key, std::string defaultValue);
    static float GetFloat(std::string_view name, std::string_view key, float defaultValue);
    static double GetDouble(std::string_view name, std::string_view key, double defaultValue);
    static int32_t GetInt(std::string_view name, std::string_view key, int32_t defaultValue);
    static int64_t GetInt64(std::string_view name, std::string_view key, int64_t defaultValue);
    static bool GetBool(std::string_view name, std::string_view key, bool defaultValue);

    // True when the section's file holds a value under the key (of any kind).
    static bool Has(std::string_view name, std::string_view key);

    // True when the section's file exists and is a JSON object; otherwise the reason goes to
    // error (when given). Start-up may use this to report a broken file early.
    static bool Check(std::string_view name, std::string* error = nullptr);

    // The file a section is read from, for messages.
    static std::string FilePath(std::string_view name);

    // Replaces a section's contents with the given JSON text until ClearOverrides (tests, or a
    // command-line override). Text that does not parse behaves like a broken file.
    static void Override(std::string_view name, std::string jsonText);
    static void ClearOverrides();

    // Forgets every cached file (and the errors already written), so the next read goes to disk.
    static void ClearCache();
};

}  // namespace platform
