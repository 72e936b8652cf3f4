// The addresses the game fetches, the same on every platform: the native and the browser's
// requests both ask here.
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/Http.h"

namespace platform {
namespace {

bool g_allowLoopbackHttp = false;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The host of an address "scheme://host[:port][/path]", lower case; "" when it has none.
std::string HostOf(std::string_view url, size_t schemeEnd) {
    std::string_view rest = url.substr(schemeEnd);
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.find('@') != std::string_view::npos) return "";  // no user info in our addresses
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        return close == std::string_view::npos ? "" : Lower(authority.substr(0, close + 1));
    }
    return Lower(authority.substr(0, authority.find(':')));
}

bool IsLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

bool HasControlOrSpace(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace

bool Http::IsAllowedUrl(std::string_view url) {
    if (url.empty() || HasControlOrSpace(url)) return false;
    const std::string lower = Lower(url.substr(0, std::min<size_t>(url.size(), 8)));
    if (lower.rfind("https://", 0) == 0) return !HostOf(url, 8).empty();
    if (lower.rfind("http://", 0) == 0) return g_allowLoopbackHttp && IsLoopback(HostOf(url, 7));
    return false;
}

bool Http::IsPlainHttp(std::string_view url) { return Lower(url.substr(0, 5)) == "http:"; }

void Http::AllowPlainHttpOnLoopback(bool allow) { g_allowLoopbackHttp = allow; }

}  // namespace platform
