#include "platform/Ping.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__unix__) || defined(__APPLE__)
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#define QUORVALE_HAS_SOCKETS 1
#endif

namespace platform {
namespace {

// A steady clock, so that setting the device's time during a ping cannot distort the measured
// delay.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The Internet checksum: big-endian 16-bit words are added, carries are folded back into the low
// half, and the result is inverted. Folding can itself carry, hence the loop: 0x1FFFE becomes
// 0x10000, then 1. The bytes 08 00 00 01 add up to 0x0801 and give 0xF7FE.
uint16_t Checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (size & 1) sum += static_cast<uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

}  // namespace

Ping::Ping(std::string address, PingMode mode) : _address(std::move(address)), _mode(mode) {
    _sentAt = SteadySeconds();
    switch (_mode) {
        case PingMode::Offline:
            Fail("offline mode");
            break;
        case PingMode::System:
            _done = true;
            // Zero stands for reachable without a measurement, since a negative time means no
            // answer.
            if (HasRoutedInterface())
                _time = 0;
            else
                _error = "no network interface with a route";
            break;
        case PingMode::Icmp:
            StartIcmp();
            break;
    }
}

// Covers a ping dropped while still waiting; the finished paths have already set _fd to -1.
Ping::~Ping() {
#ifdef QUORVALE_HAS_SOCKETS
    if (_fd >= 0) ::close(_fd);
#endif
}

// Ends the ping for good. It can be called before a socket exists or with one open, and resetting
// _fd keeps the destructor from closing the same descriptor twice.
void Ping::Fail(std::string why) {
    _done = true;
    _time = -1;
    _error = std::move(why);
#ifdef QUORVALE_HAS_SOCKETS
    if (_fd >= 0) ::close(_fd);
#endif
    _fd = -1;
}

bool Ping::isDone() {
    if (!_done && _mode == PingMode::Icmp) PollIcmp();
    return _done;
}

void Ping::StartIcmp() {
#ifdef QUORVALE_HAS_SOCKETS
    in_addr target{};
    // Numeric addresses only: a name would need a blocking lookup.
    if (::inet_pton(AF_INET, _address.c_str(), &target) != 1) return Fail("not a numeric IPv4 address");
    _fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (_fd < 0) return Fail(std::string("ICMP socket not available: ") + std::strerror(errno));
    // Must come before the first recv, which would otherwise stall the frame until a reply came.
    int flags = ::fcntl(_fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(_fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return Fail("cannot make the socket non-blocking");

    // Shared by all pings, so that successive ones carry different numbers; it wraps to 0 after
    // 65535.
    static uint16_t nextSequence = 1;
    _sequence = nextSequence++;
    uint8_t packet[16] = {};
    packet[0] = 8;  // echo request; the kernel fills in the identifier
    packet[6] = static_cast<uint8_t>(_sequence >> 8);
    packet[7] = static_cast<uint8_t>(_sequence & 0xFF);
    std::memcpy(packet + 8, "quorvale", 8);
    // Summed while bytes 2 and 3 are still zero, as the checksum covers its own field as zero; the
    // result is stored there only afterwards.
    uint16_t sum = Checksum(packet, sizeof packet);
    packet[2] = static_cast<uint8_t>(sum >> 8);
    packet[3] = static_cast<uint8_t>(sum & 0xFF);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = target;
    // Taken again right before sending, so that opening the socket does not count towards the
    // reply time.
    _sentAt = SteadySeconds();
    if (::sendto(_fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0)
        return Fail(std::string("echo not sent: ") + std::strerror(errno));
#else
    Fail("ICMP is not available on this platform");
#endif
}

void Ping::PollIcmp() {
#ifdef QUORVALE_HAS_SOCKETS
    if (_fd < 0) return;
    uint8_t reply[128];
    // Reads on past unrelated messages until the reply is found or the queue is empty.
    while (true) {
        ssize_t n = ::recv(_fd, reply, sizeof reply, 0);
        if (n < 0) {
            // Nothing to read yet: _done stays false and the next isDone call tries again.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
            return Fail(std::string("no answer: ") + std::strerror(errno));
        }
        // Datagram sockets hand over the ICMP message without the IP header.
        if (n >= 8 && reply[0] == 0) {
            uint16_t seq = static_cast<uint16_t>(reply[6] << 8 | reply[7]);
            if (seq != _sequence) continue;
            double ms = (SteadySeconds() - _sentAt) * 1000.0;
            _done = true;
            // Fractions are cut off: 12.9 ms is stored as 12, and a reply within the first
            // millisecond as 0, which still counts as an answer.
            _time = static_cast<int32_t>(ms < 0 ? 0 : ms);
            ::close(_fd);
            _fd = -1;
            return;
        }
    }
#endif
}

bool Ping::IsNumericIPv4(const std::string& address) {
#ifdef QUORVALE_HAS_SOCKETS
    in_addr a{};
    return ::inet_pton(AF_INET, address.c_str(), &a) == 1;
#else
    return false;
#endif
}

#if defined(QUORVALE_HAS_SOCKETS) && defined(__linux__)
namespace {
// The interfaces that are up, by name, in a fixed table: the check runs every few minutes of
// play and takes nothing from the heap.
struct UpNames {
    static constexpr size_t kMax = 256;
    char names[kMax][IFNAMSIZ] = {};
    size_t count = 0;
    void Add(const char* name) {
        if (Has(name) || count == kMax) return;
        std::strncpy(names[count], name, IFNAMSIZ - 1);
        ++count;
    }
    bool Has(std::string_view name) const {
        for (size_t i = 0; i < count; ++i)
            if (name == names[i]) return true;
        return false;
    }
};

// Reads a file line by line through a buffer of its own. A line longer than the buffer is cut
// to its first part (the routing tables' lines are short).
class LineReader {
  public:
    explicit LineReader(const char* path) : _fd(::open(path, O_RDONLY | O_CLOEXEC)) {}
    ~LineReader() {
        if (_fd >= 0) ::close(_fd);
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    bool IsOpen() const { return _fd >= 0; }
    bool Next(std::string_view& line) {
        for (;;) {
            if (const void* nl = std::memchr(_buf + _at, '\n', _end - _at)) {
                const size_t stop = static_cast<size_t>(static_cast<const char*>(nl) - _buf);
                line = std::string_view(_buf + _at, stop - _at);
                _at = stop + 1;
                return true;
            }
            if (_eof) {
                if (_at == _end) return false;
                line = std::string_view(_buf + _at, _end - _at);  // a last line without its newline
                _at = _end;
                return true;
            }
            if (_at == 0 && _end == sizeof _buf) {
                // No newline in a full buffer: hand over what it holds, skip the rest of the line.
                line = std::string_view(_buf, _end);
                _at = _end;
                _skipping = true;
                return true;
            }
            std::memmove(_buf, _buf + _at, _end - _at);
            _end -= _at;
            _at = 0;
            const ssize_t n = _fd >= 0 ? ::read(_fd, _buf + _end, sizeof _buf - _end) : 0;
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                _eof = true;
                continue;
            }
            _end += static_cast<size_t>(n);
            if (_skipping) {
                const void* nl = std::memchr(_buf, '\n', _end);
                if (!nl) {
                    _end = 0;
                    continue;
                }
                _at = static_cast<size_t>(static_cast<const char*>(nl) - _buf) + 1;
                _skipping = false;
            }
        }
    }

  private:
    int _fd;
    char _buf[4096];
    size_t _at = 0, _end = 0;
    bool _eof = false, _skipping = false;
};

// Splits a line at blanks (spaces and tabs) into at most `max` fields; how many it found.
size_t Fields(std::string_view line, std::string_view* out, size_t max) {
    size_t n = 0, i = 0;
    while (n < max) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) break;
        const size_t from = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        out[n++] = line.substr(from, i - from);
    }
    return n;
}

// A hexadecimal field as strtoul reads it (leading digits; none is 0).
unsigned long Hex(std::string_view field) {
    char text[24] = {};
    std::memcpy(text, field.data(), std::min(field.size(), sizeof text - 1));
    return std::strtoul(text, nullptr, 16);
}
// An up route through one of the interfaces in the IPv4 table, or else a default one in the IPv6
// table; true as well when the IPv4 table cannot be read.
bool RouteThrough(const char* ipv4Table, const char* ipv6Table, const UpNames& up) {
    std::string_view f[10], line;
    {
        LineReader routes(ipv4Table);
        if (!routes.IsOpen()) return true;
        routes.Next(line);  // header
        while (routes.Next(line)) {
            // Interface, destination, gateway, flags.
            if (Fields(line, f, 4) < 4) continue;
            if ((Hex(f[3]) & 0x1) && up.Has(f[0])) return true;  // RTF_UP
        }
    }
    // IPv6-only hosts have no entries in the IPv4 table.
    LineReader routes6(ipv6Table);
    while (routes6.Next(line)) {
        if (Fields(line, f, 10) < 10) continue;
        if ((Hex(f[8]) & 0x1) && up.Has(f[9]) && f[1] == "00") return true;  // a default route
    }
    return false;
}
}  // namespace
#endif

bool Ping::HasRouteThrough(const char* ipv4Table, const char* ipv6Table,
                           std::initializer_list<std::string_view> interfaces) {
#if defined(QUORVALE_HAS_SOCKETS) && defined(__linux__)
    UpNames up;
    for (std::string_view name : interfaces) {
        char text[IFNAMSIZ] = {};
        std::memcpy(text, name.data(), std::min(name.size(), sizeof text - 1));
        up.Add(text);
    }
    return RouteThrough(ipv4Table, ipv6Table, up);
#else
    (void)ipv4Table;
    (void)ipv6Table;
    (void)interfaces;
    return false;
#endif
}

bool Ping::HasRoutedInterface() {
#ifdef QUORVALE_HAS_SOCKETS
#if defined(__linux__)
    UpNames up;
#else
    bool anyUp = false;
#endif
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || !it->ifa_name) continue;
        int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if (!(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK)) continue;
#if defined(__linux__)
        up.Add(it->ifa_name);
#else
        anyUp = true;
#endif
    }
    ::freeifaddrs(list);
#if defined(__linux__)
    if (up.count == 0) return false;
    // An interface that is up but has no route (a cable-less port with a stale address) is no
    // way out.
    return RouteThrough("/proc/net/route", "/proc/net/ipv6_route", up);
#else
    return anyUp;
#endif
#else
    return false;
#endif
}

}  // namespace platform
