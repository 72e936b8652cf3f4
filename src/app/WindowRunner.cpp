#include "app/WindowRunner.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "flow/GameController.h"
#include "platform/Input.h"
#include "platform/OpenAlAudio.h"
#include "platform/Time.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SurfacelessGl.h"
#include "platform/render/Window.h"
#include "play/Const.h"
#include "run/GameSession.h"
#include "run/QuitSignals.h"
#include "run/Recorder.h"
#include "run/Replay.h"
#include "run/SessionSetup.h"
#include "run/Tracer.h"
#include "view/ShopView.h"

namespace app {
namespace {

// One message in the middle of an empty window, for when the game cannot start.
class MessagePainter final : public platform::ScenePainter {
  public:
    explicit MessagePainter(std::string text) : _text(std::move(text)) {}
    void PaintOverlay(platform::RenderFrame& frame) override {
        platform::Canvas2D& c = frame.canvas();
        const platform::TextRenderer* tr = c.text();
        if (!tr || !tr->IsLoaded()) return;
        platform::TextStyle st;
        st.font = platform::FontStyle::Bold;
        st.size = platform::UiCanvasPainter::FitText(*tr, _text, 58, st.font, {880, 700}, _lines);
        st.color = platform::Color{1, 1, 1, 1};
        const float lineH = st.size * platform::UiCanvasPainter::kLineHeight;
        float widest = 0;
        for (const auto& l : _lines) widest = std::max(widest, l.width);
        const platform::Vector2 at{c.width() / 2, c.height() / 2};
        c.RoundRect(at, {widest + 120, static_cast<float>(_lines.size()) * lineH + 70}, 44,
                    platform::Color::Hex(0x111827, 0.88f));
        float y = at.y + (static_cast<float>(_lines.size()) - 1) * lineH * 0.5f;
        for (const auto& l : _lines) {
            c.Text(l.text, {at.x, y}, st);
            y -= lineH;
        }
    }

  private:
    std::string _text;
    std::vector<platform::UiTextLine> _lines;
};

// Shows the message until the window is closed or a few seconds have passed.
int ShowAndQuit(platform::Window& window, platform::GlesRenderer& renderer, const std::string& text) {
    MessagePainter painter(text);
    renderer.AddPainter(&painter);
    const double until = glfwGetTime() + 6.0;
    while (!window.ShouldClose() && !run::QuitRequested() && glfwGetTime() < until) {
        int fw = 0, fh = 0;
        window.FramebufferSize(fw, fh);
        renderer.SetFramebufferSize(fw, fh);
        window.PollEvents(0, 0, fw, fh, fw, fh);
        renderer.Render();
        window.SwapBuffers();
    }
    renderer.RemovePainter(&painter);
    return run::kExitAlreadyRunning;
}

// A GL context for a picture nobody sees: a hidden window where a display can be reached, else
// Mesa's surfaceless platform. False with every reason when neither can be had.
bool OpenOffscreenContext(const platform::Window::Options& wo, platform::Window& window,
                          platform::SurfacelessGl& surfaceless, std::string& error) {
    std::string windowError = "no display (DISPLAY is not set)";
    if (platform::Window::DisplayAvailable() && window.Open(wo, windowError)) return true;
    std::string surfacelessError;
    if (surfaceless.Open(surfacelessError)) return true;
    error = windowError + "; " + surfacelessError;
    return false;
}

}  // namespace

int RunWindow(WindowOptions o) {
    const bool offscreen = o.Screenshot.has_value();
    if (!offscreen && !platform::Window::DisplayAvailable()) {
        std::fprintf(
            stderr,
            "quorvale: no display to open a window on (DISPLAY is not set).\n"
            "Play headless instead, for example:\n"
            "  build/release/quorvale --headless --autoplay --seconds 60 --dump-state -\n"
            "or run the window under a virtual display: xvfb-run -s '-screen 0 1280x1024x24' make run\n");
        return 1;
    }
    if (offscreen && !o.Seconds) o.Seconds = 10.0;

    platform::Window window;
    platform::SurfacelessGl surfaceless;
    platform::Window::Options wo;
    wo.width = o.Width;
    wo.height = o.Height;
    wo.visible = !offscreen;
    wo.vsync = !offscreen;
    std::string error;
    // A screenshot that cannot be drawn is refused as a bad option is: never a success without
    // the file.
    auto refuseScreenshot = [&](const std::string& why) {
        std::fprintf(stderr, "quorvale: --screenshot %s: cannot render off-screen: %s\n", o.Screenshot->c_str(),
                     why.c_str());
        return 2;
    };
    if (offscreen ? !OpenOffscreenContext(wo, window, surfaceless, error) : !window.Open(wo, error)) {
        if (offscreen) return refuseScreenshot(error);
        std::fprintf(stderr, "quorvale: %s\n", error.c_str());
        return 1;
    }
    platform::GlesRenderer renderer;
    if (!renderer.Init(error)) {
        if (offscreen) return refuseScreenshot(error);
        std::fprintf(stderr, "quorvale: %s\n", error.c_str());
        return 1;
    }
    // Nobody sees an off-screen picture: the message on standard error is all there is to say.
    if (!o.AlreadyRunning.empty())
        return offscreen ? run::kExitAlreadyRunning : ShowAndQuit(window, renderer, o.AlreadyRunning);
    platform::RenderTarget target;
    if (offscreen && !target.Create(o.Width, o.Height))
        return refuseScreenshot("no off-screen picture of " + std::to_string(o.Width) + "x" +
                                std::to_string(o.Height));

    // The game keeps its portrait picture in any window: the game's screen is that picture, and
    // a wider window (or screenshot) shows bars beside it.
    renderer.aspect = platform::GlesRenderer::PortraitAspect(o.Width, o.Height);
    renderer.SetFramebufferSize(o.Width, o.Height);
    o.Session.ScreenWidth = renderer.viewportWidth();
    o.Session.ScreenHeight = renderer.viewportHeight();
    // A person at the window closes full-screen ads; the bot, a script and a screenshot run
    // leave that to the ads themselves.
    bool playerClosesAds = !offscreen && !o.Session.Autoplay && !o.Session.Script;
    bool adOverlay = true;
    run::Replay* replay = o.ReplayRun;
    const run::CommandLine& cl = o.Options;
    if (replay) {
        replay->Adjust(o.Session);
        playerClosesAds = replay->Recorded().PlayerClosesAds;
        adOverlay = replay->Recorded().AdOverlay;
    }
    run::Recorder recorder;
    run::Tracer tracer;
    if (cl.record) {
        run::Recording header;
        const bool made = run::MakeRecordingHeader(cl, o.Session, header, error);
        header.AdOverlay = adOverlay;
        header.PlayerClosesAds = playerClosesAds;
        if (!made || !recorder.Open(*cl.record, header, error)) {
            std::fprintf(stderr, "quorvale: %s\n", error.c_str());
            return 1;
        }
    }
    if (cl.trace && !tracer.Open(*cl.trace, cl.traceEvery, error)) {
        std::fprintf(stderr, "quorvale: %s\n", error.c_str());
        return 1;
    }
    // The game's cameras steer the renderer's view from the boot on.
    GameController::MainCameraRig = &renderer.camera();
    struct RigReset {
        ~RigReset() { GameController::MainCameraRig = nullptr; }
    } rigReset;
    // Sound for the person at the window: the audio device, or silence (said once in the log)
    // when there is none. It outlives the session, whose players hold voices on it. A picture
    // nobody sees needs no sound.
    platform::OpenAlAudio audio(platform::MakeOpenAlDevice());
    if (!offscreen && audio.Open()) platform::AudioBackend::Install(&audio);
    GameSession session(std::move(o.Session));
    if (cl.record) recorder.Attach(session);
    if (o.OpenScreen) session.OpenScreenWhenReady(*o.OpenScreen);
    if (!session.Start(error)) {
        std::fprintf(stderr, "quorvale: %s\n", error.c_str());
        return 1;
    }
    view::ShopView view(session, renderer, playerClosesAds, adOverlay);
    session.Engine().SetRenderer(&renderer);

    const int screenW = renderer.viewportWidth(), screenH = renderer.viewportHeight();
    double last = window.IsOpen() ? glfwGetTime() : 0.0;
    int64_t frames = 0;
    int settleFrames = 0;
    run::StoreNotice notice;
    while ((offscreen || !window.ShouldClose()) && !run::QuitRequested()) {
        // At the time asked for, the coin counter may still be rolling towards coins that just
        // came in: let it land (two seconds of game time at most) so that the picture, its label
        // and the dump all tell the same balance.
        if (o.Seconds && platform::Time::timeAsDouble() + 1e-9 >= *o.Seconds &&
            (session.CoinCounterText() == Const::Coin.ToCounterText() || ++settleFrames > 120))
            break;
        int fw = 0, fh = 0;
        if (offscreen) {
            fw = target.width();
            fh = target.height();
            target.Bind();
        } else {
            window.FramebufferSize(fw, fh);
        }
        renderer.SetFramebufferSize(fw, fh);
        if (window.IsOpen()) {
            // A replay's touches are the recorded ones: the mouse is not listened to.
            if (replay) platform::Input::SetQueueObserver([](platform::TouchPhase, platform::Vector2) { return false; });
            window.PollEvents(renderer.viewportX(), renderer.viewportY(), renderer.viewportWidth(),
                              renderer.viewportHeight(), screenW, screenH);
            if (replay) platform::Input::SetQueueObserver(nullptr);
            // Losing focus or iconifying sends the app to the background, as a phone does.
            if (bool active = true; window.TakeActiveChange(active) && !replay) {
                if (cl.record) recorder.Pause(!active, 0);
                session.Engine().SendApplicationPause(!active);
            }
        }
        const double now = window.IsOpen() ? glfwGetTime() : 0.0;
        // Off-screen runs step game time exactly; in the window real time drives the game,
        // with long stalls (a dragged window) cut short.
        float dt = offscreen ? 1.0f / 60.0f : static_cast<float>(std::clamp(now - last, 0.0, 0.1));
        last = now;
        if (replay && !replay->NextFrame(session.Engine(), dt)) break;
        session.Tick(dt);
        // A device that went away (unplugged) leaves the game on the silent back end.
        if (&platform::AudioBackend::Current() == &audio && !audio.Update()) platform::AudioBackend::Install(nullptr);
        notice.Step();
        ++frames;
        if (cl.record) recorder.FrameDone(dt);
        tracer.Step(session);
        if (!offscreen) window.SwapBuffers();
    }

    int status = 0;
    if (o.Screenshot) {
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        if (!renderer.ReadPixels(pixels, w, h, true) ||
            !platform::PngWriter::Write(*o.Screenshot, w, h, pixels, error)) {
            std::fprintf(stderr, "quorvale: cannot write the screenshot %s%s%s\n", o.Screenshot->c_str(),
                         error.empty() ? "" : ": ", error.c_str());
            status = 1;
        }
    }
    session.Quit();
    if (!recorder.Close(error) || !tracer.Close(error)) {
        std::fprintf(stderr, "quorvale: %s\n", error.c_str());
        status = 1;
    }
    nlohmann::json dump = session.Dump();
    if (o.DumpState && !run::WriteStateDump(dump, *o.DumpState)) status = 1;
    if (replay && cl.verify) {
        std::string message;
        if (run::Replay::Verify(dump, *cl.verify, message)) {
            std::fprintf(stderr, "quorvale: the replay ends as %s says\n", cl.verify->c_str());
        } else {
            std::fprintf(stderr, "quorvale: %s\n", message.c_str());
            if (status == 0) status = run::kExitReplayDiffers;
        }
    }
    session.Engine().SetRenderer(nullptr);
    const std::string counter = session.CoinCounterText();
    // With the dump on standard output, the summary keeps out of its way.
    std::fprintf(
        o.DumpState == "-" ? stderr : stdout,
        "quorvale: window run of %lld frames, %.3f s of game time (%s); coins %.0f, coin counter \"%s\"\n",
        static_cast<long long>(frames), platform::Time::timeAsDouble(),
        window.IsOpen() ? window.ContextDescription() : surfaceless.ContextDescription(),
        dump["coins"].get<double>(), counter.c_str());
    return status;
}

}  // namespace app
