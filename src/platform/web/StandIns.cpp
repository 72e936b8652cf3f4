// Stand-ins for the browser's back ends of the store, HTTP and reachability, with their names
// and signatures, until the real ones (IndexedDbPrefsBackend.cpp, WebHttp.cpp, WebPing.cpp)
// take their place: this file goes then. The store keeps everything in memory, every request
// fails, and the system's reachability answers reachable.
#include <arpa/inet.h>
#include <emscripten.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/MemoryPrefsBackend.h"
#include "platform/Ping.h"
#include "platform/Prefs.h"

namespace platform {

class IndexedDbPrefsBackend : public PrefsBackend {
  public:
    static void Open(std::string databaseName,
                     std::function<void(std::unique_ptr<PrefsBackend> backend, std::string problem)> done);
};

// Answers from a later turn of the browser's loop, as the database does.
void IndexedDbPrefsBackend::Open(std::string,
                                 std::function<void(std::unique_ptr<PrefsBackend>, std::string)> done) {
    using Done = std::function<void(std::unique_ptr<PrefsBackend>, std::string)>;
    // The page's tests know by this that the save does not outlive the page yet.
    EM_ASM({ Module.quorvaleStoreStandIn = true; });
    emscripten_async_call(
        [](void* arg) {
            std::unique_ptr<Done> d(static_cast<Done*>(arg));
            (*d)(std::make_unique<MemoryPrefsBackend>(), "");
        },
        new Done(std::move(done)), 0);
}

namespace {
struct Pending {
    Http::RequestId id;
    Http::Callback callback;
};
std::vector<Pending>& Requests() {
    static std::vector<Pending> requests;
    return requests;
}
Http::RequestId g_nextId = 0;
}  // namespace

Http::RequestId Http::Get(const std::string&, float, Callback callback) {
    Requests().push_back({++g_nextId, std::move(callback)});
    return g_nextId;
}

void Http::Cancel(RequestId id) {
    auto& r = Requests();
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i].id == id) {
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void Http::Poll() {
    std::vector<Pending> due;
    due.swap(Requests());
    for (auto& p : due) {
        HttpResponse r;
        r.Error = "no network back end";
        if (p.callback) p.callback(r);
    }
}

size_t Http::ActiveCount() { return Requests().size(); }
bool Http::IsAllowedUrl(std::string_view url) { return url.rfind("https://", 0) == 0; }
void Http::AllowPlainHttpOnLoopback(bool) {}
void Http::Shutdown() { Requests().clear(); }
void HttpPoller::Update() { Http::Poll(); }

const char* ToString(PingMode mode) {
    switch (mode) {
        case PingMode::System:
            return "system";
        case PingMode::Icmp:
            return "icmp";
        case PingMode::Offline:
            return "offline";
    }
    return "";
}

bool TryParsePingMode(std::string_view text, PingMode& out) {
    for (PingMode m : {PingMode::System, PingMode::Icmp, PingMode::Offline}) {
        if (text == ToString(m)) {
            out = m;
            return true;
        }
    }
    return false;
}

Ping::Ping(std::string address, PingMode mode) : _address(std::move(address)), _mode(mode) {
    _done = true;
    if (mode == PingMode::System)
        _time = 0;
    else
        _error = mode == PingMode::Offline ? "offline mode" : "no ICMP in the browser";
}

Ping::~Ping() = default;
bool Ping::isDone() { return _done; }
bool Ping::HasRoutedInterface() { return true; }
bool Ping::IsNumericIPv4(const std::string& address) {
    in_addr a{};
    return ::inet_pton(AF_INET, address.c_str(), &a) == 1;
}

}  // namespace platform
