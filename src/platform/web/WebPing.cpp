// Reachability in the browser. A page cannot send ICMP, and the browser knows better than the
// page whether the device is online: the System mode asks navigator.onLine, kept current by the
// window's online and offline events; Icmp is done at once with no answer.
#include <arpa/inet.h>
#include <emscripten/emscripten.h>

#include "platform/Ping.h"

// The fields of the native ICMP socket have no use here.
#pragma clang diagnostic ignored "-Wunused-private-field"

// clang-format off
EM_JS(int, qv_ping_online, (), {
    var lib = Module.qvPing;
    if (!lib) {
        var nav = globalThis.navigator;
        // Without a navigator (node) nothing says the device is offline.
        lib = Module.qvPing = {online: !nav || nav.onLine !== false};
        if (globalThis.addEventListener) {
            globalThis.addEventListener("online", function() { lib.online = true; });
            globalThis.addEventListener("offline", function() { lib.online = false; });
        }
    }
    return lib.online ? 1 : 0;
});
// clang-format on

namespace platform {

Ping::Ping(std::string address, PingMode mode) : _address(std::move(address)), _mode(mode) {
    switch (_mode) {
        case PingMode::Offline:
            Fail("offline mode");
            break;
        case PingMode::System:
            _done = true;
            if (HasRoutedInterface())
                _time = 0;
            else
                _error = "the browser is offline";
            break;
        case PingMode::Icmp:
            StartIcmp();
            break;
    }
}

Ping::~Ping() = default;

void Ping::Fail(std::string why) {
    _done = true;
    _time = -1;
    _error = std::move(why);
}

bool Ping::isDone() { return _done; }

void Ping::StartIcmp() { Fail("ICMP cannot be sent from a browser"); }

void Ping::PollIcmp() {}

bool Ping::IsNumericIPv4(const std::string& address) {
    in_addr a{};
    return ::inet_pton(AF_INET, address.c_str(), &a) == 1;
}

bool Ping::HasRoutedInterface() { return qv_ping_online() != 0; }

}  // namespace platform
