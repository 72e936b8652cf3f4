// The game as a web page: the same session the window runs, on a WebGL 2 canvas, with the
// browser's animation frames driving it, one finger or the mouse steering, and the page's
// query in place of the command line (?seed=7&autoplay&seconds=60&dump). The page around the
// canvas is src/app/web/index.html; it sizes the canvas and hands the pointer over.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/CoreController.h"
#include "flow/GameController.h"
#include "platform/IVibrator.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MemoryPrefsBackend.h"
#include "platform/OpenAlAudio.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/render/GlesRenderer.h"
#include "platform/web/IndexedDbPrefsBackend.h"
#include "play/Const.h"
#include "run/CommandLine.h"
#include "run/GameSession.h"
#include "run/SessionSetup.h"
#include "run/StateDump.h"
#include "screens/UIList.h"
#include "view/ShopView.h"

// What the page does for the game (index.html): its query, the one line shown when the game
// cannot start, the dump, the cover, vibration.
EM_JS(int, quorvale_page_query, (char* out, int size), {
    const q = location.search.substring(1);
    if (lengthBytesUTF8(q) + 1 > size) return -1;
    stringToUTF8(q, out, size);
    return 0;
});
EM_JS(void, quorvale_page_problem, (const char* text), { quorvalePage.problem(UTF8ToString(text)); });
EM_JS(void, quorvale_page_dump, (const char* text), { quorvalePage.dump(UTF8ToString(text)); });
EM_JS(void, quorvale_page_title, (), { quorvalePage.title(); });
EM_JS(void, quorvale_page_started, (), { window.quorvale.startedAt = performance.now(); });
EM_JS(void, quorvale_page_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

namespace {

// The browser's vibration call, where it has one.
class PageVibrator final : public platform::IVibrator {
  public:
    void Vibrate(int milliseconds) override { quorvale_page_vibrate(milliseconds); }
};

// The query's parameters that have a command-line twin; a page takes no file names.
constexpr const char* kValued[] = {"seed", "seconds", "open-screen", "clock", "dt"};
constexpr const char* kFlags[] = {"autoplay", "offline", "online", "dump"};

std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The query as command-line arguments: "seed=7&autoplay" is "--seed 7 --autoplay". A flag takes
// no value, or 1 / true (0 / false leave it off). Returns an error line, empty on success.
std::string QueryToArgs(const std::string& query, std::vector<std::string>& args, bool& dump) {
    size_t at = 0;
    while (at <= query.size() && !query.empty()) {
        size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(at, end - at);
        at = end + 1;
        if (part.empty()) {
            if (end == query.size()) break;
            continue;
        }
        const size_t eq = part.find('=');
        const std::string name = Unescape(part.substr(0, eq));
        const std::optional<std::string> value =
            eq == std::string::npos ? std::nullopt
                                    : std::optional<std::string>(Unescape(part.substr(eq + 1)));
        bool known = false;
        for (const char* v : kValued) {
            if (name != v) continue;
            known = true;
            if (!value || value->empty()) return "Bad URL parameter: " + name + " needs a value";
            args.push_back("--" + name);
            args.push_back(*value);
        }
        for (const char* f : kFlags) {
            if (name != f) continue;
            known = true;
            const std::string v = value.value_or("");
            if (v == "0" || v == "false") continue;
            if (!v.empty() && v != "1" && v != "true")
                return "Bad URL parameter: " + name + " takes no value, not \"" + v + "\"";
            if (name == "dump")
                dump = true;
            else
                args.push_back("--" + name);
        }
        // Others (a link's tracking parameters) are none of the game's business.
        if (!known) platform::Debug::Log("page: URL parameter " + name + " ignored");
        if (end == query.size()) break;
    }
    return "";
}

// Command-line wording ("--seed needs ...") in the page's terms ("seed needs ...").
std::string InUrlTerms(std::string error) {
    for (size_t p = error.find("--"); p != std::string::npos; p = error.find("--", p)) error.erase(p, 2);
    return "Bad URL parameter: " + error;
}

// The store as IndexedDB opened it, with the problem of opening it (refused, over quota) told
// when the store is installed, so it reaches the player as the native store's problems do.
class OpenedStore final : public platform::PrefsBackend {
  public:
    OpenedStore(std::unique_ptr<platform::PrefsBackend> inner, std::string problem)
        : _inner(std::move(inner)), _problem(std::move(problem)) {}
    platform::PrefsMap Load(std::string& problem) override {
        platform::PrefsMap m = _inner->Load(problem);
        if (problem.empty()) problem = _problem;
        return m;
    }
    bool Commit(const platform::PrefsChanges& changes, std::string& problem) override {
        return _inner->Commit(changes, problem);
    }
    bool Writable() const override { return _inner->Writable(); }

  private:
    std::unique_ptr<platform::PrefsBackend> _inner;
    std::string _problem;
};

struct Page {
    run::CommandLine cl;
    run::SessionOptions opt;
    bool dump = false;
    bool fixedStep = false;  // dt given: every animation frame steps that much game time
    platform::GlesRenderer renderer;
    platform::OpenAlAudio audio{platform::MakeOpenAlDevice()};
    PageVibrator vibrator;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<view::ShopView> view;
    std::unique_ptr<run::StoreNotice> notice;
    int screenW = 0, screenH = 0;
    double last = 0;
    int settleFrames = 0;
    int64_t frames = 0;
    bool running = false, finished = false, titleShown = false, hidden = false;
    // The finger (or the mouse button) in framebuffer pixels, origin bottom-left.
    bool down = false;
    float downX = 0, downY = 0;
    std::string finalDump;
    // How long the last frames took to step and draw, in milliseconds (the benchmark reads it).
    std::vector<float> workMs;
    size_t workAt = 0;
};
Page* g_page = nullptr;

platform::Vector2 ToScreen(const Page& p, float fx, float fy) {
    const platform::GlesRenderer& r = p.renderer;
    const float kx = static_cast<float>(p.screenW) / std::max(1, r.viewportWidth());
    const float ky = static_cast<float>(p.screenH) / std::max(1, r.viewportHeight());
    return {(fx - static_cast<float>(r.viewportX())) * kx, (fy - static_cast<float>(r.viewportY())) * ky};
}

void FramebufferSize(int& w, int& h) {
    w = h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
}

// The run reached its seconds: the game quits as the window's does, the dump goes on the page
// and the frames stop.
void Finish(Page& p) {
    p.finished = true;
    p.session->Quit();
    if (p.dump) {
        p.finalDump = run::StateDump::ToText(p.session->Dump());
        quorvale_page_dump(p.finalDump.c_str());
    }
    std::printf("quorvale: page run of %lld frames, %.3f s of game time; coins %.0f\n",
                static_cast<long long>(p.frames), platform::Time::timeAsDouble(), Const::Coin.Value);
    emscripten_cancel_main_loop();
}

void Step(Page& p);

void Frame() {
    Page& p = *g_page;
    // A phone runs no frames for an app in the background; a browser may still call back now
    // and then for a hidden page.
    if (p.finished || p.hidden) return;
    const double begin = emscripten_get_now();
    Step(p);
    const float ms = static_cast<float>(emscripten_get_now() - begin);
    if (p.workMs.size() < 600)
        p.workMs.push_back(ms);
    else
        p.workMs[p.workAt++ % p.workMs.size()] = ms;
}

void Step(Page& p) {
    GameSession& s = *p.session;
    if (p.cl.seconds && platform::Time::timeAsDouble() + 1e-9 >= *p.cl.seconds &&
        (s.CoinCounterText() == Const::Coin.ToCounterText() || ++p.settleFrames > 120)) {
        Finish(p);
        return;
    }
    int fw = 0, fh = 0;
    FramebufferSize(fw, fh);
    p.renderer.SetFramebufferSize(fw, fh);
    // A held finger drags: its place once a frame, as the window reads the held mouse.
    if (p.down) platform::Input::QueuePointer(platform::TouchPhase::Moved, ToScreen(p, p.downX, p.downY));
    const double now = emscripten_get_now() / 1000.0;
    const float dt =
        p.fixedStep ? static_cast<float>(p.cl.dt) : static_cast<float>(std::clamp(now - p.last, 0.0, 0.1));
    p.last = now;
    s.Tick(dt);
    if (&platform::AudioBackend::Current() == &p.audio && !p.audio.Update())
        platform::AudioBackend::Install(nullptr);
    p.notice->Step();
    ++p.frames;
    if (!p.titleShown && GameController::Inst() && GameController::Inst()->Current() != GameState::Start) {
        p.titleShown = true;
        quorvale_page_title();
    }
}

// Hidden is the app in the background, as on a phone: the controllers pause and save. The
// browser stops the animation frames meanwhile, so the game clock waits too.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    Page& p = *g_page;
    const bool hidden = e->hidden != 0;
    if (!p.running || p.finished || hidden == p.hidden) return EM_FALSE;
    p.hidden = hidden;
    platform::Debug::Log(hidden ? "page: hidden, the game goes to the background"
                                : "page: shown, the game comes back");
    p.session->Engine().SendApplicationPause(hidden);
    // The gap is no frame time.
    p.last = emscripten_get_now() / 1000.0;
    return EM_FALSE;
}

void Boot(std::unique_ptr<platform::PrefsBackend> store, std::string problem) {
    Page& p = *g_page;
    std::string error;
    p.session = std::make_unique<GameSession>(p.opt);
    if (!store) store = std::make_unique<platform::MemoryPrefsBackend>();
    // Held until the session has its launch environment, then installed before the boot reads.
    auto* held = new OpenedStore(std::move(store), std::move(problem));
    p.session->OnStoreReady = [held]() {
        platform::Prefs::Install(std::unique_ptr<platform::PrefsBackend>(held));
    };
    if (UIList key; p.cl.openScreen && ParseUIList(*p.cl.openScreen, key))
        p.session->OpenScreenWhenReady(key);
    if (!p.session->Start(error)) {
        quorvale_page_problem(error.c_str());
        return;
    }
    p.notice = std::make_unique<run::StoreNotice>();
    const bool playerClosesAds = !p.opt.Autoplay;
    p.view = std::make_unique<view::ShopView>(*p.session, p.renderer, playerClosesAds);
    p.session->Engine().SetRenderer(&p.renderer);
    p.last = emscripten_get_now() / 1000.0;
    p.running = true;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    emscripten_set_main_loop(&Frame, 0, EM_FALSE);
}

}  // namespace

// Called by the page with canvas pixels (origin top-left): 0 press, 1 move, 2 lift, 3 cancel.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvale_pointer(int phase, float x, float y) {
    if (!g_page || !g_page->running || g_page->finished) return;
    Page& p = *g_page;
    int fw = 0, fh = 0;
    FramebufferSize(fw, fh);
    const float fy = static_cast<float>(fh) - y;
    if (phase == 0 && !p.down) {
        p.down = true;
        p.downX = x;
        p.downY = fy;
        platform::Input::QueuePointer(platform::TouchPhase::Began, ToScreen(p, x, fy));
    } else if (phase == 1 && p.down) {
        p.downX = x;
        p.downY = fy;
    } else if (phase >= 2 && p.down) {
        p.down = false;
        platform::Input::QueuePointer(
            phase == 2 ? platform::TouchPhase::Ended : platform::TouchPhase::Canceled, ToScreen(p, x, fy));
    }
}

// window.quorvale.dumpState(): the state dump now, or the one the run ended with.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quorvale_dump_state() {
    static std::string text;
    if (!g_page || !g_page->session) return "";
    text = g_page->finished && !g_page->finalDump.empty() ? g_page->finalDump
                                                          : run::StateDump::ToText(g_page->session->Dump());
    return text.c_str();
}

// {"frames": n, "mean": ms, "p95": ms} over the last 600 frames' own work (step and draw).
extern "C" EMSCRIPTEN_KEEPALIVE const char* quorvale_frame_stats() {
    static std::string text;
    if (!g_page) return "";
    std::vector<float> ms = g_page->workMs;
    double sum = 0;
    for (float m : ms) sum += m;
    std::sort(ms.begin(), ms.end());
    nlohmann::json out;
    out["frames"] = g_page->frames;
    out["mean"] = ms.empty() ? 0.0 : sum / static_cast<double>(ms.size());
    out["p95"] = ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    text = out.dump();
    return text.c_str();
}

// The game state's name ("" before the controller is up), for the page's tests and the cover.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quorvale_state() {
    GameController* gc = GameController::Inst();
    return gc ? ToString(gc->Current()) : "";
}

int main() {
    quorvale_page_started();
    g_page = new Page();
    Page& p = *g_page;
    std::vector<char> query(8192);
    std::vector<std::string> args;
    std::string error;
    if (quorvale_page_query(query.data(), static_cast<int>(query.size())) != 0)
        error = "The page's URL is too long";
    if (error.empty()) error = QueryToArgs(query.data(), args, p.dump);
    if (error.empty()) {
        error = p.cl.Parse(args);
        if (!error.empty()) error = InUrlTerms(error);
    }
    if (error.empty() &&
        (!run::MakeSessionOptions(p.cl, p.opt, error) || !run::ApplyServiceSwitches(p.cl, error)))
        error = InUrlTerms(error);
    if (!error.empty()) {
        quorvale_page_problem(error.c_str());
        return 0;
    }
    for (const std::string& a : args) p.fixedStep = p.fixedStep || a == "--dt";
    // The browser keeps the save: no data directory.
    p.opt.DataDir.clear();

    EmscriptenWebGLContextAttributes attr;
    emscripten_webgl_init_context_attributes(&attr);
    attr.majorVersion = 2;
    attr.minorVersion = 0;
    attr.alpha = EM_FALSE;
    attr.depth = EM_TRUE;
    attr.antialias = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context("#canvas", &attr);
    if (gl <= 0 || emscripten_webgl_make_context_current(gl) != EMSCRIPTEN_RESULT_SUCCESS) {
        quorvale_page_problem("This browser cannot show the game: it has no WebGL 2.");
        return 0;
    }
    if (!p.renderer.Init(error)) {
        quorvale_page_problem(error.c_str());
        return 0;
    }
    // The game's screen is the portrait picture inside the canvas as it is at start, as in the
    // window; later resizes scale the picture, not the game's screen.
    int fw = 0, fh = 0;
    FramebufferSize(fw, fh);
    p.renderer.aspect = platform::GlesRenderer::PortraitAspect(fw, fh);
    p.renderer.SetFramebufferSize(fw, fh);
    p.screenW = p.opt.ScreenWidth = p.renderer.viewportWidth();
    p.screenH = p.opt.ScreenHeight = p.renderer.viewportHeight();
    if (p.audio.Open()) platform::AudioBackend::Install(&p.audio);
    platform::Service<platform::IVibrator>::Install(&p.vibrator);
    GameController::MainCameraRig = &p.renderer.camera();
    platform::IndexedDbPrefsBackend::Open("quorvale", &Boot);
    return 0;
}
