#pragma once
// Opens a web address in the device's browser. Only http and https addresses are opened; the
// address goes to the opener as one argument, never through a shell, so no text in it can
// change what runs. Anything else is refused and reported to the log.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class OpenURL {
  public:
    // What actually hands a checked address to the browser (tests put a fake here). Returns
    // whether the browser could be asked. Unset: xdg-open, started without a shell.
    using Opener = std::function<bool(const std::string& url)>;
    static inline Opener opener;

    // True when the address was handed to the browser.
    static bool Open(std::string_view url);
    // An http(s) address with a host and nothing that a browser or a terminal would read as
    // something else (spaces, control characters).
    static bool IsWebAddress(std::string_view url);

    // Starts `xdg-open url` with an argument vector and does not wait for it.
    static bool SpawnXdgOpen(const std::string& url);
};

}  // namespace platform
