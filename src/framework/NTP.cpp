/*
 * Fetches a server time stamp over HTTP and moves it forward by the time spent waiting.
 * GetTimestamp notes the device clock and starts Request, which awaits Get for the parsed number
 * and then adds the clock's advance. Inside this chain 0 stands for failure, and Request turns it
 * into an empty optional for the caller.
 */
#include "framework/NTP.h"

#include <limits>
#include <memory>

#include "platform/BuildConfig.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Log.h"

namespace {

// A request a stopped sequence leaves behind is cancelled with its frame.
struct PendingRequest {
    platform::Http::RequestId id = 0;
    bool done = false;
    platform::HttpResponse response;
    ~PendingRequest() {
        // An id of 0 means no request was recorded, so there is nothing to cancel.
        if (!done && id) platform::Http::Cancel(id);
    }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string NTP::NTP_URL() {
    std::string base = platform::BuildConfig::GetString("Network", "TimeStampBaseUrl", "");
    if (base.empty()) return "";
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + kPath;
}

float NTP::TimeOutSeconds() {
    float t = platform::BuildConfig::GetFloat("Network", "TimeStampTimeOutSeconds", kDefaultTimeOutSeconds);
    // Boot waits for the answer, so the request always has a limit.
    return t > 0 ? t : kDefaultTimeOutSeconds;
}

int64_t NTP::ToUnixTime() { return platform::Clock::NowUnix(); }

bool NTP::TryParseTimestamp(std::string_view body, int64_t& out) {
    // Without a "." find gives npos and the whole body is kept; "1700000000.25" leaves
    // "1700000000".
    std::string_view text = body.substr(0, body.find('.'));
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return false;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const int digit = c - '0';
        // Tested before multiplying, since signed overflow is undefined: 922337203685477580 may
        // still take a 7 but not an 8.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

void NTP::GetTimestamp(TimestampCallback callback) {
    if (NTP_URL().empty()) {
        if (callback) callback(std::nullopt);
        return;
    }
    StartCoroutine(Request(this, ToUnixTime(), std::move(callback)));
}

platform::Co NTP::Request(platform::Ref<NTP> self, int64_t before, TimestampCallback callback) {
    if (!self) co_return;
    // Both frames end together, so the nested sequence may write into this one.
    int64_t answer = 0;
    int64_t* out = &answer;
    co_await self->Get([out](int64_t t) { *out = t; });
    if (!callback) co_return;
    if (answer == 0) {
        callback(std::nullopt);
    } else {
        // With before = 100, an answer of 500 and a clock now at 103, the callback gets 503.
        callback(answer + (ToUnixTime() - before));
    }
}

platform::Co NTP::Get(std::function<void(int64_t)> callback) {
    const std::string url = NTP_URL();
    auto pending = std::make_shared<PendingRequest>();
    // The handler holds only a weak pointer, so an answer arriving after this frame is gone is
    // dropped, and the handler cannot keep the request alive past its cancelling destructor.
    std::weak_ptr<PendingRequest> weak = pending;
    pending->id = platform::Http::Get(url, TimeOutSeconds(), [weak](const platform::HttpResponse& r) {
        if (auto p = weak.lock()) {
            p->done = true;
            p->response = r;
        }
    });
    const PendingRequest* raw = pending.get();
    co_await platform::WaitUntil([raw] { return raw->done; });
    int64_t value = 0;
    if (!pending->response.Ok) {
        platform::Debug::LogWarning("Time stamp request failed: " + pending->response.Error);
    } else if (!TryParseTimestamp(pending->response.Body, value)) {
        platform::Debug::LogWarning("Time stamp answer is not a number");
        value = 0;
    }
    if (callback) callback(value);
}
