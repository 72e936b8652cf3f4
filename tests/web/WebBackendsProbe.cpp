// A page that drives the web back ends in a real browser; test_web_backends.py loads it, once per
// phase (?phase=...), and reads what it found from window.probe.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Ping.h"
#include "platform/Prefs.h"
#include "platform/web/IndexedDbPrefsBackend.h"

using platform::Prefs;

// clang-format off
EM_JS(void, probe_report, (const char* json), { window["probe"] = JSON.parse(UTF8ToString(json)); });

// A getter that throws, not a missing property, so the mere reading of the name fails. It lasts
// for the life of the page, and has to be in place before the store is opened.
EM_JS(void, probe_break_indexeddb, (), {
    Object.defineProperty(globalThis, "indexedDB", {
        get: function() { throw new DOMException("storage is off in this window", "SecurityError"); }
    });
});

// A name never set on window reads as undefined and so gives 0, which lets a step poll for a flag
// the test has yet to set.
EM_JS(int, probe_flag, (const char* name), { return window[UTF8ToString(name)] ? 1 : 0; });
// clang-format on

// The browser's own local reading of an instant, in the save records' form.
// clang-format off
EM_JS(void, probe_js_local, (double seconds, char* out, int size), {
    var d = new Date(seconds * 1000);
    function two(n) { return (n < 10 ? "0" : "") + n; }
    var text = d.getFullYear() + "/" + two(d.getMonth() + 1) + "/" + two(d.getDate()) + " " +
               two(d.getHours()) + ":" + two(d.getMinutes()) + ":" + two(d.getSeconds());
    stringToUTF8(text, out, size);
});
// clang-format on

namespace {

// The value comes back raw, with no percent-decoding. For "?phase=ping" the key "phase=" is found
// at 1, the value starts at 7, and "ping" is returned.
std::string Param(const std::string& name) {
    const std::string search = emscripten_run_script_string("location.search");
    const std::string key = name + "=";
    size_t at = search.find(key);
    // The match has to begin a parameter, so that a name which is merely the tail of a longer one
    // is not taken for it.
    if (at == std::string::npos || (at > 0 && search[at - 1] != '?' && search[at - 1] != '&')) return "";
    at += key.size();
    // With no '&' after the value, find gives npos; npos - at is still longer than the rest, and
    // substr stops at the end of the string.
    return search.substr(at, search.find('&', at) - at);
}

std::string Quote(const std::string& s) {
    std::string out = "\"";
    // Unsigned, or bytes from 0x80 up would be negative, pass for control characters and print
    // sign-extended.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);  // bytes, not characters: hex is what counts
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Two digits a byte, high half first: "z", 0x7a, gives "7a". The unsigned char keeps both indexes
// within 0 to 15.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A value as [kind, text]: integers in decimal, floats as their bits, texts as hex bytes, so the
// test sees exactly what came back.
std::string Value(const platform::PrefsValue& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return "[0," + Quote(std::to_string(*i)) + "]";
    if (const float* f = std::get_if<float>(&v)) {
        uint32_t bits = 0;
        // The bits keep what decimal text would lose or JSON cannot hold: -0.0f gives 80000000,
        // and a NaN keeps its payload. 1.25f gives 3fa00000.
        std::memcpy(&bits, f, sizeof bits);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08x", bits);
        return std::string("[1,\"") + buf + "\"]";
    }
    return "[2," + Quote(Hex(std::get<std::string>(v))) + "]";
}

std::string Records() {
    std::string out = "{";
    for (const auto& [key, value] : Prefs::Snapshot()) {
        // Until the first record is added, out holds just the opening brace, so its length tells
        // whether a comma is due.
        if (out.size() > 1) out += ",";
        out += Quote(Hex(key)) + ":" + Value(value);
    }
    return out + "}";
}

std::string Bool(bool b) { return b ? "true" : "false"; }

// Replaces window.probe whole, so a phase that reports twice must repeat in the second report what
// it still wants seen.
void Report(const std::string& json) { probe_report(json.c_str()); }

// Each phase is a sequence of steps, one per frame, each going on when its wait is over.
std::vector<std::function<bool()>> g_steps;
// Index of the step now waiting. Steps never append to g_steps themselves: growing the vector
// could move the function that is running.
size_t g_step = 0;
// True just while Http::Poll runs, so that a response callback can record whether it was called
// from there.
bool g_inPoll = false;

// Polls first, so a step that waits on requests sees this frame's answers. A step that returns
// true lets the next one run in the same frame; one that returns false is called again next frame,
// so it must do nothing lasting before its wait is over.
void Frame() {
    g_inPoll = true;
    platform::Http::Poll();
    g_inPoll = false;
    while (g_step < g_steps.size() && g_steps[g_step]()) ++g_step;
}

// Null when the installed backend is of another kind, so callers test it before use.
platform::IndexedDbPrefsBackend* Store() {
    return dynamic_cast<platform::IndexedDbPrefsBackend*>(Prefs::Backend());
}

// Without an IndexedDB store there is nothing in flight to wait for, and the steps go straight on.
bool Settled() { return !Store() || Store()->InFlight() == 0; }

// Opens the store and installs it as the boot would; then the step goes on.
void OpenStore(const std::string& name, std::function<void(const std::string&)> then) {
    platform::IndexedDbPrefsBackend::Open(
        name, [then](std::unique_ptr<platform::PrefsBackend> backend, std::string problem) {
            // Installed before the step is called, so that its Prefs calls already reach the new
            // backend.
            Prefs::Install(std::move(backend));
            then(problem);
        });
}

// Gives members without the outer braces, for callers to wrap and extend. It reads the state at
// the time of the call, so in a step it tells how things stand after the flush.
std::string Opened(const std::string& problem) {
    return "\"problem\":" + Quote(problem) + ",\"installed\":" + Quote(Prefs::LastProblem()) +
           ",\"writable\":" + Bool(Prefs::Backend()->Writable()) +
           ",\"indexeddb\":" + Bool(Store() != nullptr);
}

// Values that a careless round trip would alter. The lowest int is written as a subtraction
// because 2147483648 does not fit an int, and "bytes" passes its length because a plain C string
// would end at the zero byte.
const std::map<std::string, platform::PrefsValue>& Samples() {
    static const std::map<std::string, platform::PrefsValue> samples = {
        {"int", int32_t{-2147483647 - 1}},
        {"float", 1.25f},
        {"negzero", -0.0f},
        {"nan", std::nanf("")},
        {"text", std::string("h\xc3\xa9llo")},
        {"bytes", std::string("\xff\0z", 3)},
        {"empty", std::string()},
    };
    return samples;
}

// Picks the setter by the type held, so the record keeps its kind.
void Set(const std::string& key, const platform::PrefsValue& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v))
        Prefs::SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&v))
        Prefs::SetFloat(key, *f);
    else
        Prefs::SetString(key, std::get<std::string>(v));
}

// An unknown phase queues no step and reports nothing. The queued steps capture by value, since
// they run after the callback that made them has returned.
void StorePhases(const std::string& phase) {
    if (phase == "write") {
        OpenStore("probe", [](const std::string& problem) {
            for (const auto& [key, value] : Samples()) Set(key, value);
            // Saved once and then deleted, so the second Save has to carry a removal; "gone"
            // should be absent when the records are read back.
            Prefs::SetInt("gone", 1);
            const bool first = Prefs::Save();
            Prefs::DeleteKey("gone");
            const bool second = Prefs::Save();
            g_steps.push_back([=] {
                if (!Settled()) return false;
                Report("{" + Opened(problem) + ",\"saved\":" + Bool(first && second) + "}");
                return true;
            });
        });
    } else if (phase == "many") {
        // The test reloads as soon as this reports, while the flush may still be on its way.
        OpenStore("probe", [](const std::string& problem) {
            for (int i = 0; i < 500; ++i)
                Prefs::SetString("many_" + std::to_string(i), std::string(200, 'm'));
            Report("{" + Opened(problem) + ",\"saved\":" + Bool(Prefs::Save()) + "}");
        });
    } else if (phase == "read" || phase == "newer" || phase == "noidb") {
        // Has to come before OpenStore, which would otherwise find a working indexedDB.
        if (phase == "noidb") probe_break_indexeddb();
        OpenStore(phase == "newer" ? "probe-newer" : "probe", [](const std::string& problem) {
            // Play goes on in memory whatever the store did.
            Prefs::SetInt("after", 5);
            const bool saved = Prefs::Save();
            // Copied now, as the step runs later and LastProblem may have changed by then.
            std::string saveProblem = Prefs::LastProblem();
            g_steps.push_back([=] {
                if (!Settled()) return false;
                Report("{" + Opened(problem) + ",\"records\":" + Records() + ",\"saved\":" + Bool(saved) +
                       ",\"saveProblem\":" + Quote(saveProblem) +
                       ",\"after\":" + std::to_string(Prefs::GetInt("after")) + "}");
                return true;
            });
        });
    } else if (phase == "quota") {
        // The test has set a small quota for this site: the big flush is refused whole, the next
        // Save says so, and once the quota is lifted (window.quotaLifted) the refused keys land.
        OpenStore("probe", [](const std::string& problem) {
            // The browser compresses what it stores: only text without a pattern fills a quota.
            std::string big(3 << 20, ' ');
            uint32_t x = 1;
            // Fixed seed, so the text is the same on each run; the unsigned product wraps by rule.
            // The top byte modulo 95 gives 0 to 94, and adding the space gives printable ASCII, 32
            // to 126. The first x is 1015568748, whose top byte is 60, giving character 92.
            for (char& c : big) {
                x = x * 1664525u + 1013904223u;
                c = static_cast<char>(' ' + (x >> 24) % 95);
            }
            Prefs::SetString("quota_big", big);
            Prefs::SetInt("quota_small", 1);
            const bool queued = Prefs::Save();
            // Shared, because the steps hold const copies of what they capture: the first appends
            // through the pointer and the last reads the same text.
            auto report =
                std::make_shared<std::string>("{" + Opened(problem) + ",\"queued\":" + Bool(queued));
            g_steps.push_back([=] {
                if (!Settled()) return false;
                // Set after the wait, so this Save is the first one since the big flush ended.
                Prefs::SetInt("quota_next", 2);
                *report += ",\"next\":" + Bool(Prefs::Save()) +
                           ",\"nextProblem\":" + Quote(Prefs::LastProblem()) +
                           ",\"writableAfter\":" + Bool(Prefs::Backend()->Writable());
                // The closing brace goes into the report alone; *report stays open for the last
                // step to add to.
                Report(*report + "}");
                return true;
            });
            g_steps.push_back([] { return probe_flag("quotaLifted") != 0; });
            g_steps.push_back([=] {
                Prefs::Save();  // the pending key goes again with the refused ones
                return true;
            });
            g_steps.push_back([=] {
                if (!Settled()) return false;
                // The flush has ended by now, and this further Save is what tells how it went.
                const bool saved = Prefs::Save();
                Report(*report + ",\"repaired\":" +
                       Bool(saved && Prefs::Backend()->Writable() && !Prefs::HasPendingChanges()) + "}");
                return true;
            });
        });
    }
}

void HttpPhase() {
    using platform::Http;
    using platform::HttpResponse;
    const std::string base = Param("base");
    Http::AllowPlainHttpOnLoopback(true);
    // fromPoll starts true and is and-ed with each call, so one stray call marks it for good. It
    // means something only when calls is above 0.
    struct Seen {
        int calls = 0;
        bool fromPoll = true;
        HttpResponse response;
    };
    // Static, because the callbacks and the reporting step run after HttpPhase has returned.
    static std::map<std::string, Seen> seen;
    // Set for the length of Http::Get, to catch a callback made from inside the request itself.
    static bool inGet = false;
    auto get = [&](const std::string& name, const std::string& url, float timeout) {
        inGet = true;
        const Http::RequestId id = Http::Get(url, timeout, [name](const HttpResponse& r) {
            // The entry is made by the first callback, so a request that is never answered, as a
            // cancelled one may be, is absent from the report.
            Seen& s = seen[name];
            ++s.calls;
            s.fromPoll = s.fromPoll && g_inPoll && !inGet;
            s.response = r;
        });
        inGet = false;
        return id;
    };
    get("body", base + "/body", 5);
    get("cap", base + "/cap", 5);
    get("big", base + "/big", 5);
    get("missing", base + "/missing", 5);
    get("slow", base + "/slow", 0.5f);
    get("redirect", base + "/redirect", 5);
    get("refused", "http://example.com/", 5);
    // Cancelled before the main loop has started, so no Frame has polled in between.
    Http::Cancel(get("cancelled", base + "/body", 5));
    Http::Cancel(get("cancelledRefused", "ftp://example.com/", 5));

    std::string allowed = "{";
    for (const char* url :
         {"https://example.com/a", "http://example.com/", "http://127.0.0.1:9/", "http://localhost/",
          "http://[::1]:9/", "ftp://example.com/", "https://user@example.com/", "https:// x"}) {
        if (allowed.size() > 1) allowed += ",";
        allowed += Quote(url) + ":" + Bool(Http::IsAllowedUrl(url));
    }
    // Switched off for a single check, then back on for the rest of the phase.
    Http::AllowPlainHttpOnLoopback(false);
    allowed += ",\"loopback, not allowed\":" + Bool(Http::IsAllowedUrl("http://127.0.0.1:9/")) + "}";
    Http::AllowPlainHttpOnLoopback(true);

    g_steps.push_back([allowed] {
        // Frame has just polled, so the count takes in the requests that ended in this frame.
        if (Http::ActiveCount() > 0) return false;
        std::string out = "{\"allowed\":" + allowed + ",\"answers\":{";
        bool first = true;
        for (const auto& [name, s] : seen) {
            if (!first) out += ",";
            first = false;
            const HttpResponse& r = s.response;
            // The full size goes with just the first 64 bytes of the body, which keeps the report
            // short for large answers.
            out += Quote(name) + ":{\"calls\":" + std::to_string(s.calls) +
                   ",\"fromPoll\":" + Bool(s.fromPoll) + ",\"ok\":" + Bool(r.Ok) +
                   ",\"status\":" + std::to_string(r.Status) + ",\"timedOut\":" + Bool(r.TimedOut) +
                   ",\"size\":" + std::to_string(r.Body.size()) + ",\"body\":" + Quote(r.Body.substr(0, 64)) +
                   ",\"error\":" + Quote(r.Error) + "}";
        }
        Report(out + "}}");
        return true;
    });
}

// Reads the ping straight after making it, with no wait, so it shows what is known at once.
std::string PingJson(platform::PingMode mode) {
    platform::Ping p("8.8.8.8", mode);
    return "{\"done\":" + Bool(p.isDone()) + ",\"time\":" + std::to_string(p.time()) +
           ",\"error\":" + Quote(p.error()) + "}";
}

void PingPhase() {
    Report("{\"icmp\":" + PingJson(platform::PingMode::Icmp) + ",\"offline\":" +
           PingJson(platform::PingMode::Offline) + ",\"system\":" + PingJson(platform::PingMode::System) +
           ",\"numeric\":" + Bool(platform::Ping::IsNumericIPv4("8.8.4.4")) +
           ",\"name\":" + Bool(platform::Ping::IsNumericIPv4("dns.example")) + "}");
}

void ClockPhase() {
    platform::SystemClock clock;
    std::string out = "{\"now\":" + std::to_string(clock.UnixSeconds()) + ",\"local\":{";
    bool first = true;
    // Midnight UTC on 1 January and 1 July 2024: in a zone with summer time the two have different
    // offsets, so a fixed offset would show.
    for (int64_t t : {int64_t{1704067200}, int64_t{1719792000}}) {
        char js[32];
        probe_js_local(static_cast<double>(t), js, sizeof js);
        if (!first) out += ",";
        first = false;
        out += "\"" + std::to_string(t) + "\":[" + Quote(clock.ToLocal(t).ToText()) + "," + Quote(js) + "]";
    }
    Report(out + "}}");
}

}  // namespace

// Exported under its plain name for the page to call. It gives -2 when the ping is not done at
// once.
extern "C" EMSCRIPTEN_KEEPALIVE int probe_ping_system() {
    platform::Ping p("8.8.8.8", platform::PingMode::System);
    return p.isDone() ? p.time() : -2;
}

int main() {
    const std::string phase = Param("phase");
    if (phase == "http")
        HttpPhase();
    else if (phase == "ping")
        PingPhase();
    else if (phase == "clock")
        ClockPhase();
    else
        StorePhases(phase);
    // A rate of 0 ties Frame to the browser's animation frames, and the last 0 lets the call
    // return, so main ends while the page goes on running frames.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
