#pragma once
// A reachability ping that never blocks the frame: start it, then ask each frame whether it is
// done and how long the answer took. Three modes:
//   System  - sends nothing: reachable when the device has a non-loopback interface up with a
//             route (getifaddrs and /proc/net/route on Linux).
//   Icmp    - one ICMP echo over an unprivileged datagram socket to a numeric IPv4 address.
//   Offline - never reachable.
// A ping that cannot be sent (bad address, sockets not permitted) is done with no answer.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/BlockPool.h"
#include "platform/EnumTable.h"

namespace platform {

enum class PingMode { System, Icmp, Offline };
inline constexpr auto PingModeNames = EnumNames<PingMode>({
    {PingMode::System, "system"},
    {PingMode::Icmp, "icmp"},
    {PingMode::Offline, "offline"},
});
inline const char* ToString(PingMode mode) { return NameOf(PingModeNames, mode); }
// "system", "icmp" or "offline"; false for anything else.
inline bool TryParsePingMode(std::string_view text, PingMode& out) {
    return TryParseName(PingModeNames, text, out);
}

class Ping {
  public:
    Ping(std::string address, PingMode mode);
    virtual ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;
    // The probe makes one per attempt all through play: from the block pool, not the heap.
    static void* operator new(size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { BlockPool::Free(p, size); }

    const std::string& address() const { return _address; }
    PingMode mode() const { return _mode; }

    // Polls the answer without waiting. Stays true once true.
    virtual bool isDone();
    // The reply time in milliseconds; -1 while waiting or when no answer came.
    virtual int32_t time() const { return _time; }
    // Why the ping failed, for the log ("" while waiting or after an answer).
    const std::string& error() const { return _error; }

    // True when the device has a non-loopback interface up with a route (the System check).
    static bool HasRoutedInterface();
    // The route half of that check (Linux): whether a table in the form of /proc/net/route lists
    // an up route through one of the interfaces, or else one in the form of /proc/net/ipv6_route
    // an up default route; true when the first table cannot be read.
    static bool HasRouteThrough(const char* ipv4Table, const char* ipv6Table,
                                std::initializer_list<std::string_view> interfaces);
    // A dotted-quad IPv4 address (the only kind the ICMP mode sends to).
    static bool IsNumericIPv4(const std::string& address);

  protected:
    // For stand-ins in tests: starts nothing.
    explicit Ping(std::string address) : _address(std::move(address)), _mode(PingMode::Offline) {}

  private:
    void StartIcmp();
    void PollIcmp();
    void Fail(std::string why);

    std::string _address;
    PingMode _mode;
    int _fd = -1;
    uint16_t _sequence = 0;
    double _sentAt = 0;
    bool _done = false;
    int32_t _time = -1;
    std::string _error;
};

}  // namespace platform
