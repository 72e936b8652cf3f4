/*
 * Turns the command line into one run and returns its exit status. Parsing comes first, then the
 * designer data, then a replay, whose options replace the parsed ones before headless or window is
 * chosen. The step that fails leaves its reason in a string, which is printed to stderr.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "run/CommandLine.h"
#include "run/HeadlessRunner.h"
#include "run/QuitSignals.h"
#include "run/Replay.h"
#include "run/SessionSetup.h"
#ifndef QUORVALE_HEADLESS_ONLY
#include "app/WindowRunner.h"
#endif

int main(int argc, char** argv) {
    run::InstallQuitSignals();
    run::CommandLine cl;
    std::string error = cl.Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!error.empty()) {
        std::fprintf(stderr, "quorvale: %s\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(run::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    // Everything after this reads designer data: without it, one line saying where it was sought.
    if (!platform::Resources::Locate(error)) {
        std::fprintf(stderr, "quorvale: %s\n", error.c_str());
        return 1;
    }
    // Lives until main returns, because the runner is handed only a pointer to it.
    run::Replay replay;
    if (cl.replay) {
        if (!replay.Load(cl, error)) {
            std::fprintf(stderr, "quorvale: %s\n", error.c_str());
            return 2;
        }
        cl = replay.Effective(cl);
    }
    run::Replay* replaying = cl.replay ? &replay : nullptr;
    if (cl.headless) return run::HeadlessRunner(cl, replaying).Run();
#ifdef QUORVALE_HEADLESS_ONLY
    std::fputs("quorvale: this program has no window; run it with --headless\n", stderr);
    return 2;
#else

    app::WindowOptions o;
    if (!run::MakeSessionOptions(cl, o.Session, error) || !run::ApplyServiceSwitches(cl, error)) {
        std::fprintf(stderr, "quorvale: %s\n", error.c_str());
        return 2;
    }
    o.Width = cl.windowWidth;
    o.Height = cl.windowHeight;
    if (cl.seconds) o.Seconds = *cl.seconds;
    o.Screenshot = cl.screenshot;
    o.DumpState = cl.dumpState;
    // A name that ParseUIList rejects leaves OpenScreen empty, and the run goes on.
    if (UIList key; cl.openScreen && ParseUIList(*cl.openScreen, key)) o.OpenScreen = key;
    o.Options = cl;
    o.ReplayRun = replaying;
    // A replay takes no lock. A failed lock does not end the run here: RunWindow gets the reason
    // in AlreadyRunning and shows it.
    if (!replaying && !run::LockDataDir(cl, o.AlreadyRunning))
        std::fprintf(stderr, "quorvale: %s\n", o.AlreadyRunning.c_str());
    return app::RunWindow(std::move(o));
#endif
}
