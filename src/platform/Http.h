#pragma once
// Web requests. A GET runs in the background of the frame loop and its callback runs on the main
// thread, inside Poll(), which HttpPoller calls once per frame. Nothing here starts a thread.
//
// Only https addresses are fetched, with the server's certificate and host name verified. Plain
// http is refused unless a test allowed it for the loopback host.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace platform {

struct HttpResponse {
    bool Ok = false;  // the transfer finished with a 2xx status
    long Status = 0;  // the HTTP status, 0 when no answer came
    bool TimedOut = false;
    std::string Body;
    std::string Error;  // why it failed, for the log ("" when Ok)
};

class Http {
  public:
    using Callback = std::function<void(const HttpResponse&)>;
    using RequestId = uint64_t;

    // Starts a GET. The callback runs exactly once, from a later Poll(), also when the address is
    // refused or the request fails; never from inside this call. A time-out of 0 or less waits
    // as long as the transfer takes.
    static RequestId Get(const std::string& url, float timeoutSeconds, Callback callback);
    // Drops a request; its callback never runs. Unknown or finished ids are ignored.
    static void Cancel(RequestId id);
    // Moves every transfer on without blocking and runs the callbacks of those that ended.
    static void Poll();
    static size_t ActiveCount();

    // True for the addresses Get will fetch.
    static bool IsAllowedUrl(std::string_view url);
    // An address of plain http (allowed only on loopback, for tests).
    static bool IsPlainHttp(std::string_view url);
    // Lets tests talk plain http to a server on 127.0.0.1 / localhost / [::1].
    static void AllowPlainHttpOnLoopback(bool allow);

    // Answers above this size are cut off and reported as failures.
    static constexpr size_t kMaxBodyBytes = 1 << 20;

    // Drops every request without calling back (tests, exit).
    static void Shutdown();
};

// Drives Http::Poll() once per frame. The common services carry one for the whole run.
class HttpPoller : public Component {
  public:
    void Update() override;
};

}  // namespace platform
