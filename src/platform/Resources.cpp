/*
 * Works out which folder holds the game's assets and reads text files below it. A root set by
 * SetAssetsRoot comes before the searched one, whose result is kept for the whole process.
 * FilePath asks AssetsRoot afresh each time, so setting or clearing the override affects the next
 * load. The two TryLoad methods build their paths with it, turn down malformed resource paths and
 * read through ReadFile.
 */
#include "platform/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace platform {

namespace {
// Empty means no override. Being local to the function, the string is constructed on first use,
// whatever the order of static initialization.
std::string& RootOverride() {
    static std::string root;
    return root;
}

// With the error_code overload, a missing or unreadable path gives false instead of an exception.
bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// The folder of the running program; empty where the system does not say (the web).
std::string ExeDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

struct Located {
    std::string root;                 // "" when not found
    std::vector<std::string> looked;  // in order, for the message
    bool fromEnvironment = false;
};

// Found once per process: the program does not move, and the variable is read at start.
const Located& Found() {
    static const Located found = [] {
        const char* env = std::getenv(Resources::EnvironmentVariable);
        Located l;
        // A variable set to empty text counts as unset, as it does in FindAssetsRoot.
        l.fromEnvironment = env && *env;
        l.root = Resources::FindAssetsRoot(ExeDir(), env ? env : "", l.looked);
        return l;
    }();
    return found;
}
}  // namespace

std::string Resources::FindAssetsRoot(const std::string& exeDir, const std::string& fromEnvironment,
                                      std::vector<std::string>& looked) {
    looked.clear();
    if (!fromEnvironment.empty()) {
        // A designer who names a folder means that one: no quiet fall-back to the installed copy.
        looked.push_back(fromEnvironment);
    } else if (exeDir.empty()) {
        // A relative path, so it depends on the working directory.
        looked.push_back("assets");
    } else {
        const std::filesystem::path dir(exeDir);
        // From "/opt/game/bin" this gives "/opt/game/share/quorvale/assets"; the ".." is folded in
        // the text alone, without asking the disk.
        looked.push_back((dir / ".." / "share" / "quorvale" / "assets").lexically_normal().string());
        looked.push_back((dir / "assets").string());
    }
    // By now `looked` has at least one entry on every branch, which AssetsRoot relies on when it
    // takes front().
    for (const std::string& c : looked)
        if (IsDirectory(c)) return c;
    return std::string();
}

std::string Resources::AssetsRoot() {
    const std::string& over = RootOverride();
    // Returned without a check that it exists; Locate makes that check.
    if (!over.empty()) return over;
    const Located& l = Found();
    // Nothing found: the first place looked, so a loader's message still names a path.
    return l.root.empty() ? l.looked.front() : l.root;
}

bool Resources::Locate(std::string& error) {
    const std::string& over = RootOverride();
    if (!over.empty()) {
        if (IsDirectory(over)) return true;
        error = "no assets folder at " + over;
        return false;
    }
    const Located& l = Found();
    if (!l.root.empty()) return true;
    error = "no assets folder: looked in ";
    for (size_t i = 0; i < l.looked.size(); ++i) error += (i ? " and " : "") + l.looked[i];
    if (l.fromEnvironment) error += std::string(" (from ") + EnvironmentVariable + ")";
    return false;
}

void Resources::SetAssetsRoot(std::string root) { RootOverride() = std::move(root); }
void Resources::ClearAssetsRoot() { RootOverride().clear(); }

bool Resources::IsValidResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // With <=, a trailing slash is caught too: "data/" has size 5, so a last round starts at 5,
    // finds an empty part and returns false.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        // Refusing ".." keeps a resource path from climbing out of the assets folder.
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (c == '\\' || c == '\0') return false;
        start = end + 1;
    }
    return true;
}

std::string Resources::FilePath(std::string_view resourcePath, std::string_view extension) {
    std::string path = AssetsRoot();
    if (!path.empty() && path.back() != '/') path += '/';
    path += resourcePath;
    path += extension;
    return path;
}

bool Resources::ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buf;
    buf << in.rdbuf();
    // An empty file still succeeds: copying no characters sets the fail state of `buf`, not of
    // `in`.
    if (in.bad()) return false;
    text = buf.str();
    return true;
}

bool Resources::TryLoadText(std::string_view resourcePath, std::string& text, std::string* filePath) {
    // Set before any check, so a failed load still has a path to report; a file that loads
    // replaces it with its own.
    if (filePath) *filePath = FilePath(resourcePath, ".csv");
    if (!IsValidResourcePath(resourcePath)) return false;
    // When both files exist, the .csv one wins.
    for (const char* ext : {".csv", ".txt"}) {
        std::string path = FilePath(resourcePath, ext);
        if (ReadFile(path, text)) {
            // Spreadsheet exports often start with a byte-order mark; it is not part of the text.
            if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
            if (filePath) *filePath = path;
            return true;
        }
    }
    return false;
}

bool Resources::TryLoadJson(std::string_view resourcePath, std::string& text, std::string* filePath) {
    std::string path = FilePath(resourcePath, ".json");
    if (filePath) *filePath = path;
    if (!IsValidResourcePath(resourcePath)) return false;
    return ReadFile(path, text);
}

}  // namespace platform
