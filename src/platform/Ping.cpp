#include "platform/Ping.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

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

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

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

Ping::~Ping() {
#ifdef QUORVALE_HAS_SOCKETS
    if (_fd >= 0) ::close(_fd);
#endif
}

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
    int flags = ::fcntl(_fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(_fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return Fail("cannot make the socket non-blocking");

    static uint16_t nextSequence = 1;
    _sequence = nextSequence++;
    uint8_t packet[16] = {};
    packet[0] = 8;  // echo request; the kernel fills in the identifier
    packet[6] = static_cast<uint8_t>(_sequence >> 8);
    packet[7] = static_cast<uint8_t>(_sequence & 0xFF);
    std::memcpy(packet + 8, "quorvale", 8);
    uint16_t sum = Checksum(packet, sizeof packet);
    packet[2] = static_cast<uint8_t>(sum >> 8);
    packet[3] = static_cast<uint8_t>(sum & 0xFF);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = target;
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
    while (true) {
        ssize_t n = ::recv(_fd, reply, sizeof reply, 0);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
            return Fail(std::string("no answer: ") + std::strerror(errno));
        }
        // Datagram sockets hand over the ICMP message without the IP header.
        if (n >= 8 && reply[0] == 0) {
            uint16_t seq = static_cast<uint16_t>(reply[6] << 8 | reply[7]);
            if (seq != _sequence) continue;
            double ms = (SteadySeconds() - _sentAt) * 1000.0;
            _done = true;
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

bool Ping::HasRoutedInterface() {
#ifdef QUORVALE_HAS_SOCKETS
    std::set<std::string> up;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || !it->ifa_name) continue;
        int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if (!(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK)) continue;
        up.insert(it->ifa_name);
    }
    ::freeifaddrs(list);
    if (up.empty()) return false;
#if defined(__linux__)
    // An interface that is up but has no route (a cable-less port with a stale address) is no
    // way out.
    std::ifstream routes("/proc/net/route");
    if (!routes) return true;
    std::string line;
    std::getline(routes, line);  // header
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string iface, dest, gateway, flagsHex;
        if (!(fields >> iface >> dest >> gateway >> flagsHex)) continue;
        unsigned long flags = std::strtoul(flagsHex.c_str(), nullptr, 16);
        if ((flags & 0x1) && up.count(iface)) return true;  // RTF_UP
    }
    // IPv6-only hosts have no entries in the IPv4 table.
    std::ifstream routes6("/proc/net/ipv6_route");
    while (std::getline(routes6, line)) {
        std::istringstream fields(line);
        std::string f[10];
        bool ok = true;
        for (auto& s : f) ok = ok && static_cast<bool>(fields >> s);
        if (!ok) continue;
        unsigned long flags = std::strtoul(f[8].c_str(), nullptr, 16);
        if ((flags & 0x1) && up.count(f[9]) && f[1] == "00") return true;  // a default route
    }
    return false;
#else
    return true;
#endif
#else
    return false;
#endif
}

}  // namespace platform
