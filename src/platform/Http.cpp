/*
 * Runs HTTP GET requests through libcurl's multi interface without blocking the caller. Get starts
 * a transfer and returns its id; Poll moves the data, collects what has finished and runs the
 * callbacks, so no answer arrives unless Poll keeps being called. All calls share one process-wide
 * State that has no lock, so they must come from one thread.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace platform {
namespace {

// libcurl holds raw pointers to this struct and its errorBuffer while the transfer runs, so it
// must not move in memory. That is why the lists hold unique_ptr.
struct Transfer {
    Http::RequestId id = 0;
    CURL* easy = nullptr;
    Http::Callback callback;
    HttpResponse response;
    bool overflow = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct State {
    CURLM* multi = nullptr;
    Http::RequestId nextId = 0;
    std::vector<std::unique_ptr<Transfer>> active;
    // Requests refused before any transfer began; answered on the next Poll.
    std::vector<std::unique_ptr<Transfer>> refused;
};

State& S() {
    static State state;
    return state;
}

// libcurl may call this many times for one body. The limit is tested before the append, so Body
// never grows past kMaxBodyBytes, while a body of exactly that size still passes.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->response.Body.size() + n > Http::kMaxBodyBytes) {
        t->overflow = true;
        return 0;  // aborts the transfer
    }
    t->response.Body.append(data, n);
    return n;
}

CURLM* Multi() {
    State& s = S();
    if (!s.multi) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        s.multi = curl_multi_init();
    }
    return s.multi;
}

// A completed exchange is Ok only for 200 to 299: 204 succeeds, while 404 gives the error "HTTP
// status 404" with the body kept.
void Finish(Transfer& t, CURLcode code) {
    HttpResponse& r = t.response;
    if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.Status);
    if (code == CURLE_OK) {
        r.Ok = r.Status >= 200 && r.Status < 300;
        if (!r.Ok) r.Error = "HTTP status " + std::to_string(r.Status);
    } else {
        r.Ok = false;
        r.TimedOut = code == CURLE_OPERATION_TIMEDOUT;
        // The abort in OnBody arrives here as a general write error; the flag is what identifies
        // an oversized answer.
        if (t.overflow) {
            r.Error = "answer larger than " + std::to_string(Http::kMaxBodyBytes) + " bytes";
        } else {
            r.Error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        }
    }
}

// The handle has to leave the multi handle before it is cleaned up. Clearing easy makes a second
// call do nothing, and refused transfers have no handle to release.
void Release(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(Multi(), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
}

}  // namespace

// The callback never runs inside Get: even a refusal waits for the next Poll, so the caller has
// the id before the answer comes.
Http::RequestId Http::Get(const std::string& url, float timeoutSeconds, Callback callback) {
    State& s = S();
    auto t = std::make_unique<Transfer>();
    t->id = ++s.nextId;
    t->callback = std::move(callback);
    const RequestId id = t->id;

    if (!IsAllowedUrl(url)) {
        t->response.Error = "refused address (only https is fetched)";
        s.refused.push_back(std::move(t));
        return id;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        t->response.Error = "could not start a request";
        s.refused.push_back(std::move(t));
        return id;
    }
    t->easy = easy;
    const bool plain = IsPlainHttp(url);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, plain ? "http" : "https");
    // The address was checked once, above, so redirects are not followed to another one. A 302
    // ends as an error with that status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Time-outs without signals: the process may have other uses for SIGALRM.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // 2.5 seconds become 2500 ms; zero or a negative value sets no limit here.
    if (timeoutSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0f));
    }
    // A loopback request must never leave the machine through a configured proxy.
    if (plain) curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quorvale");

    // The handle was not added, so it is cleaned up directly instead of through Release.
    if (curl_multi_add_handle(Multi(), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        t->easy = nullptr;
        t->response.Error = "could not start a request";
        s.refused.push_back(std::move(t));
        return id;
    }
    s.active.push_back(std::move(t));
    return id;
}

// Drops the request without calling its callback; an unknown id does nothing. A transfer that Poll
// has already moved to done is no longer found here, and its callback still runs.
void Http::Cancel(RequestId id) {
    State& s = S();
    for (auto* list : {&s.active, &s.refused}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if ((*it)->id != id) continue;
            Release(**it);
            list->erase(it);
            return;
        }
    }
}

void Http::Poll() {
    State& s = S();
    // Callbacks may start or cancel requests, so the finished ones leave the lists first.
    std::vector<std::unique_ptr<Transfer>> done = std::move(s.refused);
    s.refused.clear();
    if (!s.active.empty()) {
        int running = 0;
        curl_multi_perform(Multi(), &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(Multi(), &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            auto it = std::find_if(s.active.begin(), s.active.end(),
                                   [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
            if (it == s.active.end()) continue;
            // Reads the result before Release, because removing the handle invalidates msg.
            Finish(**it, msg->data.result);
            Release(**it);
            done.push_back(std::move(*it));
            s.active.erase(it);
        }
    }
    // Refusals are answered first, then transfers in the order libcurl reported them. A Get made
    // from a callback is answered by a later Poll at the earliest.
    for (auto& t : done)
        if (t->callback) t->callback(t->response);
}

size_t Http::ActiveCount() { return S().active.size() + S().refused.size(); }

// Pending callbacks are dropped, not called. The multi handle stays, so a later Get can still
// start a transfer.
void Http::Shutdown() {
    State& s = S();
    for (auto& t : s.active) Release(*t);
    s.active.clear();
    s.refused.clear();
}

void HttpPoller::Update() { Http::Poll(); }

}  // namespace platform
