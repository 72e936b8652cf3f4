#pragma once
// Opens a web address in the device's browser. Only http and https addresses are opened; the
// address goes to the opener as one argument, never through a shell, so no text in it can
// change what runs. Anything else is refused. Every failure is logged and its reason handed
// back, so that the caller can tell the player.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class OpenURL {
  public:
    // What actually hands a checked address to the browser (tests put a fake here). False, with
    // the system's reason in `why`, when the browser could not be asked. Unset: xdg-open,
    // started without a shell.
    using Opener = std::function<bool(const std::string& url, std::string& why)>;
    static inline Opener opener;

    // True when the address was handed to the browser. False otherwise, with the reason in
    // `why` when given.
    static bool Open(std::string_view url, std::string* why = nullptr);
    // An http(s) address with a host and nothing that a browser or a terminal would read as
    // something else (spaces, control characters).
    static bool IsWebAddress(std::string_view url);

    // A started xdg-open that finds no browser says so only by its exit status, a moment
    // later. True once for each such failure within a few seconds of its start, with the
    // reason; never waits. Call it every frame while the player may be waiting for a browser.
    static bool TakeLateFailure(std::string& why);
    // Openers started and not yet seen to end.
    static size_t Running();

    // Starts `xdg-open url` with an argument vector and does not wait for it. False, with the
    // system's reason, when it cannot be started.
    static bool SpawnXdgOpen(const std::string& url, std::string& why);
};

}  // namespace platform
