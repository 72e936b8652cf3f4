#include "platform/DataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

std::string g_override;

std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir) {
        return result->pw_dir;
    }
    return {};
}

}  // namespace

std::string DataDir::Path() {
    if (!g_override.empty()) return g_override;
    // Relative values are invalid for XDG and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::string(xdg) + "/quorvale";
    }
    const std::string home = HomeDir();
    if (!home.empty()) return home + "/.local/share/quorvale";
    return ".quorvale";
}

std::string DataDir::File(std::string_view name) {
    std::string dir = Path();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    dir += name;
    return dir;
}

void DataDir::SetOverride(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    g_override = std::move(path);
}
void DataDir::ClearOverride() { g_override.clear(); }

bool DataDir::MakeDirs(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "empty directory name";
        return false;
    }
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            if (error) *error = part + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) *error = path + ": not a directory";
        return false;
    }
    return true;
}

bool DataDir::Ensure(std::string* error) { return MakeDirs(Path(), error); }

}  // namespace platform
