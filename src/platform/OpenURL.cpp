/*
 * Checks that an address is http or https and hands it to the browser, through xdg-open on the
 * desktop and window.open under Emscripten. A true result from Open means only that the start
 * worked, or that the opener hook said so. On the desktop each started process is remembered, and
 * TakeLateFailure has to be polled to collect the ended ones and learn of failures that came
 * later.
 */
#include "platform/OpenURL.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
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
// Only the text is lowered, so the prefix must be given in lower case. The cast is needed because
// tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

#if !defined(__EMSCRIPTEN__)
// Openers still running. An exit long after the start is the browser's own business (some
// xdg-open set-ups wait for the browser to close), not a failure to open.
struct Child {
    pid_t pid;
    std::chrono::steady_clock::time_point started;
};
std::vector<Child>& Children() {
    static std::vector<Child> children;
    return children;
}
constexpr std::chrono::seconds kLateFailureWindow{10};

// xdg-open's exit statuses, in words.
std::string XdgOpenFailure(int status) {
    if (WIFSIGNALED(status)) return "xdg-open was stopped by signal " + std::to_string(WTERMSIG(status));
    switch (WEXITSTATUS(status)) {
        case 3:
            return "no program to open web pages was found (xdg-open)";
        case 4:
            return "the browser could not open the page (xdg-open)";
        default:
            return "xdg-open ended with status " + std::to_string(WEXITSTATUS(status));
    }
}
#endif
}  // namespace

bool OpenURL::IsWebAddress(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // Spaces and control characters are refused anywhere in the address; bytes above 0x7f pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    // A host must follow the scheme.
    const std::string_view tail = url.substr(rest);
    // The host runs to the first slash, question mark or hash, or to the end when there is none.
    // After the scheme, "?q=1" gives an empty host and ":80/" one that starts with a colon, so
    // both are refused.
    const size_t hostEnd = tail.find_first_of("/?#");
    const std::string_view host = tail.substr(0, hostEnd);
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

bool OpenURL::Open(std::string_view url, std::string* why) {
    std::string reason;
    if (!IsWebAddress(url)) {
        Debug::LogError("OpenURL: refused, not an http(s) address: \"" + std::string(url) + "\"");
        if (why) *why = "not a web address";
        return false;
    }
    const std::string address(url);
    const bool ok = opener ? opener(address, reason) : SpawnXdgOpen(address, reason);
    if (!ok) {
        if (reason.empty()) reason = "the browser could not be started";
        Debug::LogError("OpenURL: the browser could not be started for " + address + ": " + reason);
        if (why) *why = reason;
    }
    return ok;
}

bool OpenURL::TakeLateFailure(std::string& why) {
#if defined(__EMSCRIPTEN__)
    (void)why;
    return false;
#else
    const auto now = std::chrono::steady_clock::now();
    auto& children = Children();
    for (size_t i = 0; i < children.size();) {
        int status = 0;
        // WNOHANG keeps this from blocking the caller. The result is 0 for a running child, its
        // pid once it has ended, and -1 on an error; in that last case status means nothing, so
        // the entry is dropped without reporting a failure.
        const pid_t done = waitpid(children[i].pid, &status, WNOHANG);
        if (done == 0) {  // still running
            ++i;
            continue;
        }
        const Child child = children[i];
        // The next entry moves into this place, so the index is not advanced.
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
        const bool failed = done == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The age is taken when the exit is noticed, not when it happened, so a failure polled for
        // more than 10 s after the start is dropped silently.
        if (failed && now - child.started <= kLateFailureWindow) {
            why = XdgOpenFailure(status);
            Debug::LogError("OpenURL: " + why);
            // One failure is reported per call; the remaining children wait for the next one.
            return true;
        }
    }
    return false;
#endif
}

size_t OpenURL::Running() {
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    return Children().size();
#endif
}

bool OpenURL::SpawnXdgOpen(const std::string& url, std::string& why) {
#if defined(__EMSCRIPTEN__)
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
#else
    std::string prog = "xdg-open";
    std::string arg = url;
    // The address is a single argument with no shell in between, so characters such as & reach
    // xdg-open unchanged.
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself and does not report through errno.
    if (const int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); err != 0) {
        why = err == ENOENT ? std::string("xdg-open is not installed")
                            : std::string("xdg-open could not be started: ") + std::strerror(err);
        return false;
    }
    Children().push_back({pid, std::chrono::steady_clock::now()});
    return true;
#endif
}

}  // namespace platform
