// Web requests in the browser, over fetch(). The rules are the native ones: https only (plain
// http only to loopback, when a test allows it), no redirects followed, no cookies or cache, the
// time-out over the whole transfer, answers over kMaxBodyBytes refused (the body is read as a
// stream and dropped at the cap, so a huge answer is never held), and every callback runs from
// Poll() on the main thread.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "platform/Http.h"

// clang-format off
EM_JS(void, qv_http_start, (double id, const char* urlPtr, int urlLen, int timeoutMs, int maxBytes), {
    var lib = Module.qvHttp || (Module.qvHttp = {live: {}});
    var url = new TextDecoder().decode(HEAPU8.slice(urlPtr, urlPtr + urlLen));
    var request = {abort: new AbortController(), timer: 0};
    var timedOut = false;
    if (timeoutMs > 0) {
        request.timer = setTimeout(function() {
            timedOut = true;
            request.abort.abort();
        }, timeoutMs);
    }
    lib.live[id] = request;
    var none = new Uint8Array(0);
    function end(status, ok, body, error) {
        clearTimeout(request.timer);
        if (lib.live[id] !== request) return;  // cancelled
        delete lib.live[id];
        var e = new TextEncoder().encode(error);
        var p = Module["_quorvale_http_buffer"](id, body.length, e.length);
        if (!p) return;
        HEAPU8.set(body, p);
        HEAPU8.set(e, p + body.length);
        Module["_quorvale_http_done"](id, status, ok ? 1 : 0, timedOut ? 1 : 0);
    }
    function failed(status, err) {
        if (timedOut) return end(status, false, none, "timed out after " + timeoutMs + " ms");
        var why = err && err.message ? err.message : String(err);
        end(status, false, none, (err && err.name ? err.name + ": " : "") + why);
    }
    function answered(status, body) {
        var ok = status >= 200 && status < 300;
        end(status, ok, body, ok ? "" : "HTTP status " + status);
    }
    var init = {"method": "GET", "redirect": "manual", "credentials": "omit", "cache": "no-store",
                "signal": request.abort.signal};
    fetch(url, init).then(function(response) {
        if (response.type === "opaqueredirect") return end(0, false, none, "redirect not followed");
        var status = response.status;
        if (!response.body) return answered(status, none);
        var reader = response.body.getReader();
        var chunks = [];
        var size = 0;
        function pump() {
            return reader.read().then(function(part) {
                if (part["done"]) {
                    var body = new Uint8Array(size);
                    var at = 0;
                    chunks.forEach(function(c) { body.set(c, at); at += c.length; });
                    return answered(status, body);
                }
                size += part["value"].length;
                if (size > maxBytes) {
                    reader.cancel();
                    request.abort.abort();
                    return end(status, false, none, "answer larger than " + maxBytes + " bytes");
                }
                chunks.push(part["value"]);
                return pump();
            });
        }
        return pump().catch(function(err) { failed(status, err); });
    }).catch(function(err) { failed(0, err); });
});

EM_JS(void, qv_http_cancel, (double id), {
    var lib = Module.qvHttp;
    var request = lib && lib.live[id];
    if (!request) return;
    delete lib.live[id];
    clearTimeout(request.timer);
    request.abort.abort();
});
// clang-format on

namespace platform {
namespace {

struct Transfer {
    Http::Callback callback;
    HttpResponse response;
    bool finished = false;
};

struct State {
    Http::RequestId nextId = 0;
    std::map<Http::RequestId, Transfer> transfers;  // every request whose callback has not run
    std::vector<Http::RequestId> finished;          // in the order they ended
    std::vector<char> buffer;
};

State& S() {
    static State state;
    return state;
}

void Finish(Http::RequestId id) {
    State& s = S();
    auto it = s.transfers.find(id);
    if (it == s.transfers.end() || it->second.finished) return;
    it->second.finished = true;
    s.finished.push_back(id);
}

}  // namespace

Http::RequestId Http::Get(const std::string& url, float timeoutSeconds, Callback callback) {
    State& s = S();
    const RequestId id = ++s.nextId;
    Transfer& t = s.transfers[id];
    t.callback = std::move(callback);
    if (!IsAllowedUrl(url)) {
        t.response.Error = "refused address (only https is fetched)";
        Finish(id);
        return id;
    }
    // The browser's timers hold at most 2^31 - 1 ms; a longer wait would fire at once.
    const double ms =
        timeoutSeconds > 0 ? std::min(static_cast<double>(timeoutSeconds) * 1000.0, 2147483647.0) : 0;
    const int timeoutMs = timeoutSeconds > 0 ? std::max(1, static_cast<int>(ms)) : 0;
    qv_http_start(static_cast<double>(id), url.data(), static_cast<int>(url.size()), timeoutMs,
                  static_cast<int>(kMaxBodyBytes));
    return id;
}

void Http::Cancel(RequestId id) {
    State& s = S();
    auto it = s.transfers.find(id);
    if (it == s.transfers.end()) return;
    if (!it->second.finished) qv_http_cancel(static_cast<double>(id));
    s.transfers.erase(it);
}

void Http::Poll() {
    State& s = S();
    // Callbacks may start or cancel requests: those that end now wait for the next Poll, and one
    // cancelled by an earlier callback here is skipped.
    std::vector<RequestId> done = std::move(s.finished);
    s.finished.clear();
    for (RequestId id : done) {
        auto it = s.transfers.find(id);
        if (it == s.transfers.end()) continue;
        Transfer t = std::move(it->second);
        s.transfers.erase(it);
        if (t.callback) t.callback(t.response);
    }
}

size_t Http::ActiveCount() { return S().transfers.size(); }

void Http::Shutdown() {
    State& s = S();
    for (const auto& [id, t] : s.transfers)
        if (!t.finished) qv_http_cancel(static_cast<double>(id));
    s.transfers.clear();
    s.finished.clear();
}

void HttpPoller::Update() { Http::Poll(); }

}  // namespace platform

using platform::S;

extern "C" {

// Room for the answer of request `id`: the body, then the error text. Null when the request is
// gone (cancelled meanwhile).
EMSCRIPTEN_KEEPALIVE char* quorvale_http_buffer(double id, int bodyLen, int errorLen) {
    auto it = S().transfers.find(static_cast<platform::Http::RequestId>(id));
    if (it == S().transfers.end() || it->second.finished) return nullptr;
    std::vector<char>& b = S().buffer;
    b.resize(static_cast<size_t>(bodyLen) + static_cast<size_t>(errorLen) + 1);
    it->second.response.Body.assign(static_cast<size_t>(bodyLen), '\0');
    it->second.response.Error.assign(static_cast<size_t>(errorLen), '\0');
    return b.data();
}

EMSCRIPTEN_KEEPALIVE void quorvale_http_done(double id, int status, int ok, int timedOut) {
    const auto key = static_cast<platform::Http::RequestId>(id);
    auto it = S().transfers.find(key);
    if (it == S().transfers.end() || it->second.finished) return;
    platform::HttpResponse& r = it->second.response;
    const char* b = S().buffer.data();
    std::copy(b, b + r.Body.size(), r.Body.begin());
    std::copy(b + r.Body.size(), b + r.Body.size() + r.Error.size(), r.Error.begin());
    r.Status = status;
    r.Ok = ok != 0;
    r.TimedOut = timedOut != 0;
    platform::Finish(key);
}

}  // extern "C"
