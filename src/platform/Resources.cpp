/*
 * Turns resource paths into files under a root folder and reads them whole. The loaders check the
 * path first, then build the file name from the current root, so a changed root applies from the
 * next load on. The override is shared by the whole process, and an empty one means the built-in
 * folder.
 */
#include "platform/Resources.h"

#include <fstream>
#include <sstream>

#ifndef QUORVALE_ASSETS_DIR
#define QUORVALE_ASSETS_DIR "assets"
#endif

namespace platform {

namespace {
std::string& RootOverride() {
    static std::string root;
    return root;
}
}  // namespace

std::string Resources::AssetsRoot() {
    const std::string& over = RootOverride();
    return over.empty() ? std::string(QUORVALE_ASSETS_DIR) : over;
}

void Resources::SetAssetsRoot(std::string root) { RootOverride() = std::move(root); }
void Resources::ClearAssetsRoot() { RootOverride().clear(); }

bool Resources::IsValidResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: "a/" leaves start at 2, equal to
    // the size, and the last part is empty and refused. "a/b" ends with start at 4.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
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
    // The input stream is tested, not buf: an empty file sets the fail bit on buf, yet it loads as
    // empty text.
    if (in.bad()) return false;
    text = buf.str();
    return true;
}

bool Resources::TryLoadText(std::string_view resourcePath, std::string& text, std::string* filePath) {
    if (filePath) *filePath = FilePath(resourcePath, ".csv");
    if (!IsValidResourcePath(resourcePath)) return false;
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
