#include "platform/OpenURL.h"

#include <cctype>
#include <vector>

#include "platform/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace platform {

namespace {
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool OpenURL::IsWebAddress(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    // A host must follow the scheme.
    const std::string_view tail = url.substr(rest);
    const size_t hostEnd = tail.find_first_of("/?#");
    const std::string_view host = tail.substr(0, hostEnd);
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

bool OpenURL::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Debug::LogError("OpenURL: refused, not an http(s) address: \"" + std::string(url) + "\"");
        return false;
    }
    const std::string address(url);
    const bool ok = opener ? opener(address) : SpawnXdgOpen(address);
    if (!ok) Debug::LogError("OpenURL: the browser could not be started for " + address);
    return ok;
}

bool OpenURL::SpawnXdgOpen(const std::string& url) {
#if defined(__EMSCRIPTEN__)
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
#else
    // Reap openers that have ended since the last call; xdg-open itself returns quickly.
    static std::vector<pid_t> children;
    std::erase_if(children, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    std::string prog = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    children.push_back(pid);
    return true;
#endif
}

}  // namespace platform
